// The store's writes: one row set or erased, a transaction, a checkpoint, a copy.
#include <sqlite3.h>

#include "platform/store/store_db.h"

namespace pz {
namespace {
// sqlite3_bind_text binds NULL for a null pointer, and an empty string_view may have one.
const char* textOf(std::string_view s) { return s.data() ? s.data() : ""; }
}  // namespace

// Shared ending of the three prepared writes. Only SQLITE_DONE counts as success, and lastFull_ is
// set either way, so a good write clears an earlier disk-full mark. The reset lets the statement
// run again.
bool StoreDb::finish(sqlite3_stmt* stmt, int rc, std::string& err) {
    const bool ok = rc == SQLITE_DONE;
    lastFull_ = !ok && isDiskFull(rc);
    if (!ok) {
        err = message(rc);
    }
    sqlite3_reset(stmt);
    // The texts were bound with SQLITE_STATIC, so the statement points into the caller's memory;
    // clearing drops those pointers before that memory can go away.
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool StoreDb::upsert(std::string_view key, const StoreValue& value, std::string& err) {
    if (!db_) {
        err = "the store is not open";
        return false;
    }
    int rc = sqlite3_bind_text(upsert_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    // The variant's index is the type number loadRows reads back: 2.5f is stored with type 1, a
    // string with type 2. Reordering StoreValue would misread existing files.
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // float -> double -> float is exact, so the bits come back unchanged.
            rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            rc = sqlite3_bind_text(upsert_, 3, textOf(s), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    if (rc != SQLITE_OK) {
        err = message(rc);
        sqlite3_clear_bindings(upsert_);
        return false;
    }
    return finish(upsert_, sqlite3_step(upsert_), err);
}

bool StoreDb::erase(std::string_view key, std::string& err) {
    if (!db_) {
        err = "the store is not open";
        return false;
    }
    const int rc = sqlite3_bind_text(erase_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) {
        err = message(rc);
        return false;
    }
    return finish(erase_, sqlite3_step(erase_), err);
}

bool StoreDb::eraseAll(std::string& err) {
    if (!db_) {
        err = "the store is not open";
        return false;
    }
    return finish(eraseAll_, sqlite3_step(eraseAll_), err);
}

bool StoreDb::begin(std::string& err) {
    if (!db_) {
        err = "the store is not open";
        return false;
    }
    // IMMEDIATE takes the write lock at once, so another writer's lock shows up here, after the
    // busy timeout, and not halfway through the batch.
    Result r = exec("BEGIN IMMEDIATE");
    lastFull_ = r.diskFull;
    if (r.status != Status::ok) err = r.reason;
    return r.status == Status::ok;
}

bool StoreDb::commit(std::string& err) {
    Result r = exec("COMMIT");
    lastFull_ = r.diskFull;
    if (r.status != Status::ok) {
        err = r.reason;
        // A failed COMMIT can leave the transaction open, and later single writes would then join
        // it instead of committing by themselves.
        rollback();
    }
    return r.status == Status::ok;
}

void StoreDb::rollback() {
    // Autocommit is off only inside a transaction. SQLite ends one itself on some errors, and
    // commit() may already have rolled back, so a repeated call does nothing.
    if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

bool StoreDb::checkpoint(std::string& err) {
    if (!db_) {
        err = "the store is not open";
        return false;
    }
    int walFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &walFrames, &copied);
    if (rc != SQLITE_OK) {
        err = message(rc);
        return false;
    }
    return true;
}

bool StoreDb::vacuumInto(const std::string& target, std::string& err) {
    if (!db_) {
        err = "the store is not open";
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    // Binding the path spares it any quoting. VACUUM cannot run inside a transaction, so a call
    // between begin() and commit() fails.
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text(stmt, 1, target.c_str(), static_cast<int>(target.size()), SQLITE_STATIC);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        err = message(rc);
    }
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace pz
