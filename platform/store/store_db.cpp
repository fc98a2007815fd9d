#include "platform/store/store_db.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/engine/outside_text.h"

namespace pz {

namespace {

// A locked file from a second copy of the game waits this long, then the write reports failure.
constexpr const char* kBusyTimeout = "PRAGMA busy_timeout=100";

// A path as a "file:" URI: the characters a URI gives meaning to, percent-encoded.
std::string uriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// The commit counter: every change to kv raises it in the same transaction, so the file
// itself says how far it got; a WAL that lost frames reads an older count than the one kept
// beside the file (store.cpp).
constexpr const char* kCounterSchema[] = {
    "CREATE TABLE IF NOT EXISTS kv_commits(n INTEGER NOT NULL)",
    "INSERT INTO kv_commits(n) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM kv_commits)",
    "CREATE TRIGGER IF NOT EXISTS kv_count_insert AFTER INSERT ON kv BEGIN UPDATE kv_commits SET n = n + 1; END",
    "CREATE TRIGGER IF NOT EXISTS kv_count_update AFTER UPDATE ON kv BEGIN UPDATE kv_commits SET n = n + 1; END",
    "CREATE TRIGGER IF NOT EXISTS kv_count_delete AFTER DELETE ON kv BEGIN UPDATE kv_commits SET n = n + 1; END",
};
constexpr const char* kReadCounter = "SELECT n FROM kv_commits";

// Counts the statements the game runs: a trigger's inner ones ("-- TRIGGER ...") and the
// counter's read after each commit are the store's own bookkeeping.
int countStatement(unsigned, void* self, void* stmt, void* sql) {
    auto* db = static_cast<pz::StoreDb*>(self);
    const char* text = static_cast<const char*>(sql);
    if (text && text[0] == '-' && text[1] == '-') return 0;
    if (db->isCounterRead(static_cast<sqlite3_stmt*>(stmt))) return 0;
    db->countOne();
    return 0;
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

StoreDb::~StoreDb() { close(); }

std::string StoreDb::message(int rc) const {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return msg + " (code " + std::to_string(rc) + ")";
}

StoreDb::Result StoreDb::classify(int rc, const std::string& what) const {
    Result r{isDamage(rc) ? Status::damaged : Status::failed, what + ": " + message(rc)};
    r.diskFull = isDiskFull(rc);
    return r;
}

bool StoreDb::isDiskFull(int rc) const {
    // SQLITE_FULL for the file and its WAL; the shared-memory index reports only an I/O error,
    // with the system's ENOSPC behind it.
    return (rc & 0xff) == SQLITE_FULL || (db_ && sqlite3_system_errno(db_) == ENOSPC);
}

StoreDb::Result StoreDb::exec(const char* sql, std::string* firstRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        return classify(rc, sql);
    }
    int rows = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstRow && rows == 0) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstRow = text ? reinterpret_cast<const char*>(text) : "";
        } else if (firstRow && rows == 1) {
            // quick_check lists every problem it finds: more than one row is never "ok".
            *firstRow += "; ...";
        }
        ++rows;
    }
    Result result;
    if (rc != SQLITE_DONE) {
        result = classify(rc, sql);
    }
    sqlite3_finalize(stmt);
    return result;
}

StoreDb::Result StoreDb::openReadOnly(const std::string& path, StoreMirror& rows, const StoreLog& log) {
    Result r;
    for (bool immutable : {false, true}) {
        close();
        rows.clear();
        // An immutable read takes the main file alone, for a folder where no -shm can be made.
        const std::string uri = immutable ? "file:" + uriPath(path) + "?immutable=1" : path;
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            r = {Status::failed, "cannot open read-only: " + message(rc)};
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        std::string row;
        r = exec(kBusyTimeout);
        if (r.status == Status::ok) r = quickCheck();
        if (r.status == Status::ok) {
            r = exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", &row);
        }
        if (r.status == Status::ok && !row.empty()) loadRows(rows, log, r);
        if (r.status != Status::failed) break;
    }
    if (r.status != Status::ok) {
        close();
        rows.clear();
    }
    return r;
}

StoreDb::Result StoreDb::quickCheck() {
    std::string row;
    Result r = exec("PRAGMA quick_check", &row);
    if (r.status == Status::ok && row != "ok") {
        // One problem may span lines ("*** in database main ***\nPage 3: ..."): keep the
        // log at one line an event.
        for (size_t at; (at = row.find('\n')) != std::string::npos;) row.replace(at, 1, "; ");
        if (row.size() > 300) row = row.substr(0, 300) + " ...";
        r = {Status::damaged, "quick_check: " + row};
    }
    return r;
}

StoreDb::Result StoreDb::open(const std::string& path, bool fullSync, StoreMirror& rows, const StoreLog& log,
                              bool readOnly) {
    if (readOnly) return openReadOnly(path, rows, log);
    close();
    rows.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (db_) sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, countStatement, this);
    if (rc != SQLITE_OK) {
        Result r{Status::failed, "cannot open: " + message(rc)};
        r.diskFull = isDiskFull(rc);
        close();
        return r;
    }
    sqlite3_extended_result_codes(db_, 1);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        return {Status::failed, "the file is read-only"};
    }

    Result r = exec(kBusyTimeout);
    std::string row;
    if (r.status == Status::ok) r = quickCheck();
    if (r.status == Status::ok) {
        r = exec("PRAGMA journal_mode=WAL", &row);
        if (r.status == Status::ok && row != "wal") {
            r = {Status::failed, "journal_mode is " + row + ", not wal"};
        }
    }
    if (r.status == Status::ok) {
        r = exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    }
    if (r.status == Status::ok) {
        // Checkpoints run at chosen moments (checkpoint()); an automatic one costs a frame.
        r = exec("PRAGMA wal_autocheckpoint=0");
    }
    if (r.status == Status::ok) {
        r = exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER, value)");
    }
    for (const char* sql : kCounterSchema) {
        if (r.status != Status::ok) break;
        r = exec(sql);
    }
    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared prepared[] = {
        {&upsert_,
         "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&erase_, "DELETE FROM kv WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM kv"},
        {&counter_, kReadCounter},
    };
    for (const Prepared& p : prepared) {
        if (r.status != Status::ok) break;
        rc = sqlite3_prepare_v2(db_, p.sql, -1, p.stmt, nullptr);
        if (rc != SQLITE_OK) {
            r = classify(rc, "not a store file");
            // A database of some other program that happens to have a kv table of its own.
            if ((rc & 0xff) == SQLITE_ERROR) r.status = Status::damaged;
        }
    }
    if (r.status == Status::ok) {
        loadRows(rows, log, r);
    }
    if (r.status != Status::ok) {
        if (r.status == Status::damaged) {
            // Closing would checkpoint the WAL into the damaged file and delete it; keep both
            // as they are, to be set aside together.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        close();
        rows.clear();
    }
    return r;
}

bool StoreDb::loadRows(StoreMirror& rows, const StoreLog& log, Result& result) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        result = classify(rc, "reading kv");
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_int(stmt, 1);
        const int valueType = sqlite3_column_type(stmt, 2);
        bool fits = keyText != nullptr;
        StoreValue value;
        if (fits && type == 0 && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
            value = static_cast<int>(v);
        } else if (fits && type == 1 && valueType == SQLITE_FLOAT) {
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (fits && type == 1 && valueType == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (fits && type == 2 && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
            const char* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            // Strings come back valid UTF-8 whatever wrote them (they reach the screen).
            value = validUtf8(std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
        } else {
            fits = false;
        }
        if (!fits) {
            if (log) {
                log("store: ignored key \"" + validUtf8(key) + "\": its stored value does not fit type " +
                    std::to_string(type));
            }
            continue;
        }
        rows.insert_or_assign(std::move(key), std::move(value));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        result = classify(rc, "reading kv");
    }
    sqlite3_finalize(stmt);
    return ok;
}

std::string StoreDb::close() {
    if (!db_) return {};
    for (sqlite3_stmt** stmt : {&upsert_, &erase_, &eraseAll_, &counter_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // The last connection checkpoints and removes the WAL here.
    const int rc = sqlite3_close(db_);
    std::string err = rc == SQLITE_OK ? "" : message(rc);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    return err;
}

void StoreDb::closeKeepingWal() {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

std::optional<uint64_t> StoreDb::counter() {
    if (!db_ || !counter_) return std::nullopt;
    std::optional<uint64_t> n;
    if (sqlite3_step(counter_) == SQLITE_ROW) n = static_cast<uint64_t>(sqlite3_column_int64(counter_, 0));
    sqlite3_reset(counter_);
    return n;
}

StoreDb::Copy StoreDb::inspect(const std::string& path) {
    Copy c;
    sqlite3* db = nullptr;
    // A copy is one file (VACUUM INTO writes no WAL): read it as it is, writing nothing beside it.
    const std::string uri = "file:" + uriPath(path) + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* st = nullptr;
    auto one = [&](const char* sql, std::string& text) {
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                text = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        st = nullptr;
    };
    std::string check, hasCounter, n;
    one("PRAGMA quick_check", check);
    if (rc == SQLITE_OK && check != "ok") {
        c.reason = "quick_check: " + check.substr(0, 200);
    } else if (rc == SQLITE_OK) {
        one("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv_commits'", hasCounter);
        if (rc == SQLITE_OK && !hasCounter.empty()) one(kReadCounter, n);
        if (rc == SQLITE_OK) {
            c.good = true;
            if (!n.empty()) c.counter = std::strtoull(n.c_str(), nullptr, 10);
        }
    }
    if (rc != SQLITE_OK) c.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return c;
}

}  // namespace pz
