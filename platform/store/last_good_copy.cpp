#include "platform/store/last_good_copy.h"

#include <sqlite3.h>

#include <utility>

#include "platform/store/store_db.h"
#include "platform/store/store_files.h"

namespace pz {

bool mayReplaceCopy(const std::string& fresh, const std::string& current, std::string& why) {
    const StoreDb::Copy made = StoreDb::inspect(fresh);
    if (!made.good) {
        why = "the new copy failed its check: " + made.reason;
        return false;
    }
    if (!store_files::exists(current)) return true;
    const StoreDb::Copy kept = StoreDb::inspect(current);
    if (kept.good && kept.counter && made.counter.value_or(0) < *kept.counter) {
        why = "the new copy is behind it (commit " + std::to_string(made.counter.value_or(0)) + " of " +
              std::to_string(*kept.counter) + ")";
        return false;
    }
    return true;
}

LastGoodCopy::LastGoodCopy(std::string dbPath, std::string copyPath)
    : dbPath_(std::move(dbPath)), copyPath_(std::move(copyPath)) {}

LastGoodCopy::~LastGoodCopy() { Worker::engine().wait(); }

void LastGoodCopy::request() {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (queued_) return;
        queued_ = true;
    }
    Worker::engine().post([this] {
        {
            std::lock_guard<std::mutex> lock(m_);
            queued_ = false;  // a request from now on needs a copy of its own
        }
        copyNow();
    });
}

void LastGoodCopy::wait() { Worker::engine().wait(); }

std::vector<std::string> LastGoodCopy::takeLog() {
    std::lock_guard<std::mutex> lock(m_);
    return std::exchange(log_, {});
}

void LastGoodCopy::copyNow() {
    std::string err;
    auto fail = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(m_);
        log_.push_back("store: " + what + ": " + err);
    };
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 1000);
    if (rc == SQLITE_OK) {
        rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
            err = sqlite3_errmsg(db);
            fail("checkpoint of " + dbPath_ + " failed");
        }
        rc = SQLITE_OK;  // the copy does not need the checkpoint
    } else {
        err = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    // VACUUM INTO needs a target that does not exist; the rename then swaps it in whole.
    const std::string tmp = copyPath_ + ".tmp";
    store_files::removeWithCompanions(tmp);
    store_files::createPrivate(tmp);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, tmp.c_str(), int(tmp.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    if (rc != SQLITE_OK && err.empty()) err = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        fail("could not write the last good copy");
        store_files::removeWithCompanions(tmp);
        return;
    }
    if (!mayReplaceCopy(tmp, copyPath_, err)) {
        fail("kept the last good copy " + copyPath_);
        store_files::removeWithCompanions(tmp);
        return;
    }
    if (!store_files::replaceDurably(tmp, copyPath_, err)) {
        fail("could not replace the last good copy");
        store_files::removeWithCompanions(tmp);
    }
}

}  // namespace pz
