#pragma once
// The SQLite side of the store: one connection, its checks and its prepared statements.
// Only store_db.cpp includes sqlite3.h.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace pz {

// Index matches the type column: 0 integer, 1 float, 2 string.
using StoreValue = std::variant<int, float, std::string>;
using StoreMirror = std::map<std::string, StoreValue, std::less<>>;
using StoreLog = std::function<void(const std::string&)>;

class StoreDb {
  public:
    enum class Status { ok, damaged, failed };
    struct Result {
        Status status = Status::ok;
        std::string reason;
        bool diskFull = false;  // the failure was a full disk
    };

    StoreDb() = default;
    ~StoreDb();
    StoreDb(const StoreDb&) = delete;
    StoreDb& operator=(const StoreDb&) = delete;

    // Opens (creating if needed), checks the file and loads every row into `rows`.
    // `damaged`: the file's content is bad (not a database, fails quick_check, not our table).
    // `failed`: anything else (no such folder, no permission, disk full).
    // Rows whose stored value does not fit their type are left on disk, reported through `log`.
    // `readOnly`: nothing is written to the file or beside it (no pragma, no table); a WAL the
    // connection cannot share is skipped (immutable read of the main file).
    Result open(const std::string& path, bool fullSync, StoreMirror& rows, const StoreLog& log, bool readOnly = false);
    // Returns an empty string, or why the close did not go through cleanly.
    std::string close();
    // Closes leaving the file and its WAL exactly as they are (no checkpoint on the way out).
    void closeKeepingWal();
    bool isOpen() const { return db_ != nullptr; }
    /// Statements SQLite has run on writable connections of this object, opening included.
    uint64_t statements() const { return statements_; }

    // Each is one committed statement; false with `err` set leaves the file as it was.
    bool upsert(std::string_view key, const StoreValue& value, std::string& err);
    bool erase(std::string_view key, std::string& err);
    bool eraseAll(std::string& err);
    // A transaction around several upserts and erases: all of them land or none does.
    bool begin(std::string& err);
    bool commit(std::string& err);
    void rollback();
    // Moves the whole WAL into the file (fsynced) and truncates the WAL.
    bool checkpoint(std::string& err);
    // Writes a compact, consistent copy of the database to `target`, which must not exist.
    bool vacuumInto(const std::string& target, std::string& err);
    /// True when the last failed write failed because the disk is full.
    bool lastFailureWasDiskFull() const { return lastFull_; }

    /// The commit counter of the open file: raised by every change to kv, in its transaction.
    std::optional<uint64_t> counter();
    /// A copy on disk (the last good copy) as the store sees it: whether it passes its check,
    /// and its commit counter (none in a copy made before the file kept one).
    struct Copy {
        bool good = false;
        std::optional<uint64_t> counter;
        std::string reason;  // why it is not good
    };
    static Copy inspect(const std::string& path);

    // For the statement count (store_db.cpp).
    bool isCounterRead(const sqlite3_stmt* stmt) const { return stmt != nullptr && stmt == counter_; }
    void countOne() { ++statements_; }

  private:
    Result openReadOnly(const std::string& path, StoreMirror& rows, const StoreLog& log);
    Result quickCheck();
    Result exec(const char* sql, std::string* firstRow = nullptr);
    Result classify(int rc, const std::string& what) const;
    std::string message(int rc) const;
    bool finish(sqlite3_stmt* stmt, int rc, std::string& err);
    bool isDiskFull(int rc) const;
    bool loadRows(StoreMirror& rows, const StoreLog& log, Result& result);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* counter_ = nullptr;
    uint64_t statements_ = 0;
    bool lastFull_ = false;
};

}  // namespace pz
