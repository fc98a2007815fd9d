#include "sqlite_score_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <stdexcept>

namespace pz {

std::string utcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

namespace {

std::string columnText(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Resets a statement when the scope ends, whichever way it ends.
struct StatementReset {
    sqlite3_stmt* st;
    ~StatementReset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::string& path) : path_(path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open database " + path + ": " + msg);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        // seq (when a best score was reached) is kept for files of older
        // versions, which ranked equal scores by it.
        exec(
            "CREATE TABLE IF NOT EXISTS scores("
            "name TEXT PRIMARY KEY, score INTEGER NOT NULL, seconds INTEGER NOT NULL DEFAULT 0, "
            "text TEXT NOT NULL DEFAULT '', date TEXT NOT NULL, seq INTEGER NOT NULL)");
        exec("CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(score DESC, name)");
        upsert_ = prepare(
            "INSERT INTO scores(name, score, seconds, text, date, seq) "
            "VALUES(?1, ?2, 0, '', ?3, 0) "
            "ON CONFLICT(name) DO UPDATE SET score = excluded.score, date = excluded.date "
            "WHERE excluded.score > scores.score "
            "RETURNING name, score, seconds, text, date");
        select_ = prepare("SELECT name, score, seconds, text, date FROM scores ORDER BY score DESC, name ASC LIMIT ?1");
        version_ = prepare("PRAGMA data_version");
    } catch (...) {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_finalize(version_);
        sqlite3_close(db_);
        throw;
    }
}

SqliteScoreStore::~SqliteScoreStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    sqlite3_finalize(version_);
    sqlite3_close(db_);
}

void SqliteScoreStore::submit(const std::string& name, std::int64_t score) {
    std::lock_guard lock(mutex_);
    StatementReset reset{upsert_};
    const std::string date = utcNow();
    if (sqlite3_bind_text(upsert_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_bind_int64(upsert_, 2, score) != SQLITE_OK ||
        sqlite3_bind_text(upsert_, 3, date.data(), static_cast<int>(date.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        fail("bind");
    }
    // A row comes back only when the score was kept; it is committed once
    // the statement is done.
    int rc = sqlite3_step(upsert_);
    std::optional<ScoreEntry> kept;
    if (rc == SQLITE_ROW) {
        kept = entryAt(upsert_);
        rc = sqlite3_step(upsert_);
    }
    if (rc != SQLITE_DONE) fail("submit");
    if (kept) keepInTop(std::move(*kept));
}

ScoreEntry SqliteScoreStore::entryAt(sqlite3_stmt* st) {
    return {columnText(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2), columnText(st, 3),
            columnText(st, 4)};
}

namespace {

// The ranking's order: higher score first, equal scores by name in byte
// order (SQLite's, and std::string's).
bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b) {
    return a.score != b.score ? a.score > b.score : a.name < b.name;
}

}  // namespace

void SqliteScoreStore::keepInTop(ScoreEntry e) {
    if (topLimit_ == 0) return;
    // Scores only rise, so a name in the top stays there; one from outside
    // enters when it beats the last.
    std::erase_if(top_, [&](const ScoreEntry& t) { return t.name == e.name; });
    if (top_.size() < topLimit_ || ranksBefore(e, top_.back())) {
        top_.insert(std::upper_bound(top_.begin(), top_.end(), e, ranksBefore), std::move(e));
        if (top_.size() > topLimit_) top_.pop_back();
    }
}

std::vector<ScoreEntry> SqliteScoreStore::ranking(std::size_t limit) {
    std::lock_guard lock(mutex_);
    // Another connection's commit changes the data version: the top is then read again.
    std::int64_t version = -1;
    {
        StatementReset reset{version_};
        if (sqlite3_step(version_) != SQLITE_ROW) fail("data version");
        version = sqlite3_column_int64(version_, 0);
    }
    if (limit == topLimit_ && version == topVersion_) return top_;
    StatementReset reset{select_};
    if (sqlite3_bind_int64(select_, 1, static_cast<sqlite3_int64>(limit)) != SQLITE_OK) fail("bind");
    std::vector<ScoreEntry> out;
    int rc;
    while ((rc = sqlite3_step(select_)) == SQLITE_ROW) out.push_back(entryAt(select_));
    if (rc != SQLITE_DONE) fail("ranking");
    if (limit <= kKeptAtMost) {
        topLimit_ = limit;
        topVersion_ = version;
        top_ = out;
    }
    return out;
}

void SqliteScoreStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throw std::runtime_error("database " + path_ + ": " + msg);
    }
}

sqlite3_stmt* SqliteScoreStore::prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) fail("prepare");
    return st;
}

void SqliteScoreStore::fail(const char* what) {
    throw std::runtime_error(std::string("database ") + path_ + " (" + what + "): " + sqlite3_errmsg(db_));
}

}  // namespace pz
