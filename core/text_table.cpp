#include "core/text_table.h"

#include <fstream>
#include <map>
#include <set>

#include "core/save_keys.h"
#include "platform/engine/log.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/assets.h"
#include "platform/scene/loader.h"

namespace texts {
namespace {

struct Tablo {
    std::string root;  // the assets folder it was read from
    std::map<std::string, std::string, std::less<>> tr, en;
};

// Read once per table and assets folder (tests switch folders).
const Tablo& tablo(std::string_view ad) {
    static std::map<std::string, Tablo, std::less<>> tablolar;
    auto it = tablolar.find(ad);
    if (it != tablolar.end() && it->second.root == pz::Assets::root()) return it->second;
    Tablo t;
    t.root = pz::Assets::root();
    std::string rel = "text/" + std::string(ad) + ".json";
    std::ifstream in;
    try {
        in.open(pz::assetPath(rel));  // a table's name can come from data (a sign's "TABLE.KEY")
    } catch (const pz::AssetPathError& e) {
        pz::log("text: " + std::string(e.what()));
    }
    pz::json doc = in ? pz::json::parse(in, nullptr, false) : pz::json();
    if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object()) {
        pz::log("text: cannot read " + rel);
    } else {
        for (auto& [key, row] : doc["texts"].items())
            if (row.is_object() && row.contains("tr") && row["tr"].is_string()) {
                t.tr[key] = row["tr"].get<std::string>();
                if (row.contains("en") && row["en"].is_string()) t.en[key] = row["en"].get<std::string>();
            }
    }
    return tablolar.insert_or_assign(std::string(ad), std::move(t)).first->second;
}

std::string fill(std::string s, int n) {
    for (size_t at = s.find("{n}"); at != std::string::npos; at = s.find("{n}", at))
        s.replace(at, 3, std::to_string(n));
    return s;
}

}  // namespace

std::string yazi(std::string_view table, std::string_view key) {
    const Tablo& t = tablo(table);
    auto it = t.tr.find(key);
    if (it != t.tr.end()) return it->second;
    static std::set<std::string, std::less<>> logged;
    std::string id = std::string(table) + "/" + std::string(key);
    if (logged.insert(id).second)
        pz::log("text: assets/text/" + std::string(table) + ".json has no \"" + std::string(key) + "\"");
    return std::string(key);
}

std::string yazi(std::string_view table, std::string_view key, int n) { return fill(yazi(table, key), n); }

std::string secili(std::string_view table, std::string_view key) {
    std::string dil = keys::Dil.get();
    if (!dil.empty() && dil != "Turkcesi") {
        const Tablo& t = tablo(table);
        auto it = t.en.find(key);
        if (it != t.en.end()) return it->second;
    }
    return yazi(table, key);
}

std::string secili(std::string_view table, std::string_view key, int n) { return fill(secili(table, key), n); }

}  // namespace texts
