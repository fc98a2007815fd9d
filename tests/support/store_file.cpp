#include "tests/support/store_file.h"

#include <sqlite3.h>

#include <string>

namespace pz::test {

std::map<std::string, std::string> readStoreFile(const std::string& path) {
    std::map<std::string, std::string> kv;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return kv;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        kv[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return kv;
}

int readStoreFileInt(const std::string& path, const std::string& key) {
    auto kv = readStoreFile(path);
    auto it = kv.find(key);
    return it == kv.end() ? -1 : std::stoi(it->second);
}

}  // namespace pz::test
