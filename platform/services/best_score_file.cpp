#include "platform/services/best_score_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"

namespace pz {
namespace fs = std::filesystem;
using json = nlohmann::json;

BestScoreFile::BestScoreFile(std::string path) : path_(std::move(path)) { load(); }

BestScoreFile::~BestScoreFile() {
    Worker::engine().wait();
    reportFailedWrite();
}

void BestScoreFile::reportFailedWrite() {
    std::lock_guard<std::mutex> lock(m_);
    if (writeFailed_) log("game services: could not write " + path_ + ", best scores kept in memory only");
    writeFailed_ = false;
}

std::optional<long> BestScoreFile::best(const std::string& board) const {
    auto it = best_.find(board);
    if (it == best_.end()) return std::nullopt;
    return it->second;
}

bool BestScoreFile::offer(const std::string& board, long score) {
    auto it = best_.find(board);
    if (it != best_.end() && it->second >= score) return false;
    best_[board] = score;
    reportFailedWrite();
    json doc = {{"version", 1}, {"boards", json::object()}};
    for (auto& [name, best] : best_) doc["boards"][name] = best;
    Worker::engine().post([this, text = doc.dump(2) + "\n"] {
        if (write(text)) return;
        std::lock_guard<std::mutex> lock(m_);
        writeFailed_ = true;
    });
    return true;
}

void BestScoreFile::load() {
    Worker::engine().wait();  // a write of this file may still be under way
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;  // first run
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        // Unreadable but present: leave it alone, it may be fine for the next run.
        log("game services: could not read " + path_ + ", starting with no best scores");
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    json doc = json::parse(buf.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return setAside("not JSON");
    if (!doc.is_object() || !doc.contains("version") || doc["version"] != 1) return setAside("expected version 1");
    if (!doc.contains("boards") || !doc["boards"].is_object()) return setAside("no \"boards\" object");
    std::map<std::string, long> read;
    for (auto& [name, value] : doc["boards"].items()) {
        if (!value.is_number_integer()) return setAside("score of \"" + name + "\" is not an integer");
        read[name] = value.get<long>();
    }
    best_ = std::move(read);
}

void BestScoreFile::setAside(const std::string& reason) {
    // Never overwrite an earlier broken copy: each one may still be worth a look.
    std::string aside = path_ + ".broken";
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path_ + ".broken." + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec)
        log("game services: score file " + path_ + " is broken (" + reason +
            ") and could not be set aside: " + ec.message());
    else
        log("game services: score file " + path_ + " is broken (" + reason + "), set aside as " + aside +
            "; starting with no best scores");
    best_.clear();
}

bool BestScoreFile::write(const std::string& text) const {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace pz
