#include "core/amount_table.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/scene/assets.h"
#include "platform/scene/loader.h"

namespace amounts {

Table read(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(name + ": cannot open the file");
    pz::json doc = pz::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(name + ": not a JSON object");
    auto v = doc.find("version");
    if (v == doc.end() || !v->is_number_integer() || *v != 1)
        throw std::runtime_error(name + ": expected \"version\": 1");
    Table t;
    for (auto& [entry, fields] : doc.items()) {
        if (entry == "version" || entry == "comment") continue;
        std::string where = name + ": entry \"" + entry + "\"";
        if (!fields.is_object()) throw std::runtime_error(where + ": expected an object of amounts");
        auto& row = t[entry];
        for (auto& [field, n] : fields.items()) {
            if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > kMaxAmount)
                throw std::runtime_error(where + ": field \"" + field + "\": expected a whole number from 0 to " +
                                         std::to_string(kMaxAmount) + ", got " + n.dump());
            row[field] = n.get<int>();
        }
    }
    return t;
}

std::optional<int> get(std::string_view file, std::string_view entry, std::string_view field) {
    struct Loaded {
        std::string root;
        std::optional<Table> table;  // empty: the file was refused
    };
    static std::map<std::string, Loaded, std::less<>> files;
    static std::set<std::string, std::less<>> logged;
    auto once = [](const std::string& line) {
        if (logged.insert(line).second) pz::log(line);
    };
    auto it = files.find(file);
    if (it == files.end() || it->second.root != pz::Assets::root()) {
        Loaded l{pz::Assets::root(), std::nullopt};
        try {
            l.table = read(pz::Assets::fullPath(std::string(file)), "assets/" + std::string(file));
        } catch (const std::exception& e) {
            once(e.what());
        }
        it = files.insert_or_assign(std::string(file), std::move(l)).first;
    }
    if (!it->second.table) return std::nullopt;
    const Table& t = *it->second.table;
    if (auto e = t.find(entry); e != t.end())
        if (auto f = e->second.find(field); f != e->second.end()) return f->second;
    once("assets/" + std::string(file) + ": entry \"" + std::string(entry) + "\" has no field \"" + std::string(field) +
         "\"");
    return std::nullopt;
}

}  // namespace amounts
