#include "platform/store/store.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/engine/fault_points.h"
#include "platform/store/float_text.h"
#include "platform/store/last_good_copy.h"
#include "platform/store/store_files.h"

namespace pz {

Store::Store(const Options& options)
    : path_(options.path), fullSync_(options.fullSync), log_(options.log), counterFile_(options.path + ".commits") {}

Store::~Store() {
    waitForCopy();
    copier_.reset();
    const std::string err = db_.close();
    if (!err.empty()) log("store: closing " + path_ + " failed: " + err);
}

void Store::log(const std::string& line) const {
    if (!log_) return;
    // One event, one line: quick_check results and keys from the file may hold line breaks.
    std::string flat = line;
    for (char& c : flat)
        if (c == '\n' || c == '\r') c = ' ';
    log_(flat);
}

std::unique_ptr<Store> Store::open(const Options& options) {
    std::unique_ptr<Store> store(new Store(options));
    if (!store->openFile()) return nullptr;
    return store;
}

std::unique_ptr<Store> Store::inMemory(const Options& options) {
    std::unique_ptr<Store> store(new Store(options));
    store->saving_ = false;
    store->problem_ = Problem::cannotOpen;
    store->log("store: saving is off for this run; nothing is written to " + options.path);
    return store;
}

bool Store::openReadOnly(const std::string& why, bool diskFull) {
    // Show what the file holds; leave it exactly as it is.
    StoreDb::Result r = db_.open(path_, false, mirror_, log_, true);
    if (r.status != StoreDb::Status::ok) {
        log("store: cannot read " + path_ + " either: " + r.reason);
        return false;
    }
    saving_ = false;
    problem_ = diskFull ? Problem::diskFull : Problem::readOnly;
    log("store: opened " + path_ + " read-only (" + (diskFull ? "the disk is full: " : "") + why + ", " +
        std::to_string(mirror_.size()) + " keys); saving is off");
    return true;
}

// Why the file just opened cannot stand (it is behind its last good copy), or empty; notes a
// lost tail of the WAL that leaves it still the newest state.
std::string Store::checkAgainstCopy(bool haveCopy) {
    const uint64_t now = db_.counter().value_or(0);
    if (haveCopy) {
        const StoreDb::Copy copy = StoreDb::inspect(lastGoodPath());
        if (copy.good && copy.counter && *copy.counter > now) {
            return "holds older changes (commit " + std::to_string(now) + ") than its last good copy (commit " +
                   std::to_string(*copy.counter) + ")";
        }
    }
    const std::optional<uint64_t> expected = counterFile_.read();
    if (expected && *expected > now) {
        // The newest intact state is this one: keep it, and the damaged WAL beside it for a look.
        recovery_ = Recovery::lostRecent;
        setAsideAs_ = store_files::brokenName(path_) + "-wal";
        std::string err;
        if (store_files::fileSize(path_ + "-wal") <= 0 || !store_files::copyDurably(path_ + "-wal", setAsideAs_, err))
            setAsideAs_.clear();
        log("store: " + path_ + " lost its last " + std::to_string(*expected - now) +
            " changes (its WAL is damaged: commit " + std::to_string(now) + " of " + std::to_string(*expected) +
            "); kept the rest, the newest intact state" +
            (setAsideAs_.empty() ? "" : "; the WAL copied to " + setAsideAs_));
    }
    return {};
}

bool Store::openFile() {
    const std::string lastGood = lastGoodPath();
    const bool haveCopy = store_files::exists(lastGood);
    const bool haveWal = store_files::fileSize(path_ + "-wal") > 0;
    // A missing or empty file beside a WAL or a last good copy is what a power cut or a lost
    // file leaves of a store that had data; a short or foreign file is damage at any size. Both
    // are decided before SQLite sees the file: it would open them as an empty store and drop the
    // WAL beside them.
    std::string damage;
    if (!store_files::exists(path_) || store_files::fileSize(path_) == 0) {
        if (haveWal || haveCopy) {
            damage = std::string(store_files::exists(path_) ? "is empty" : "is missing") + " though " +
                     (haveWal ? "its WAL" : "a last good copy") + " exists";
        }
    } else {
        damage = store_files::notADatabase(path_);
        if (!damage.empty()) damage = "failed its check: " + damage;
    }
    if (damage.empty()) {
        store_files::createPrivate(path_);
        StoreDb::Result r = db_.open(path_, fullSync_, mirror_, log_);
        if (r.status == StoreDb::Status::failed) {
            log("store: cannot open " + path_ + ": " + r.reason);
            return store_files::exists(path_) && openReadOnly(r.reason, r.diskFull);
        }
        if (r.status == StoreDb::Status::ok) {
            // What a kill during the last good copy leaves behind.
            store_files::removeWithCompanions(lastGood + ".tmp");
            damage = checkAgainstCopy(haveCopy);
            if (damage.empty()) {
                if (auto n = db_.counter()) counterFile_.write(*n);
                return true;
            }
            // Kept as it is to be set aside: no checkpoint of the WAL into it on the way out.
            db_.closeKeepingWal();
        } else {
            damage = "failed its check: " + r.reason;
        }
    }
    return recover(damage, haveCopy);
}

bool Store::recover(const std::string& why, bool haveCopy) {
    log("store: " + path_ + " " + why);
    std::string movedTo;
    std::string err;
    if (!store_files::setAside(path_, movedTo, err)) {
        // Going on would overwrite the only copy of whatever the file holds.
        log("store: cannot keep the damaged file aside, not opening it: " + err);
        return false;
    }
    setAsideAs_ = movedTo;
    log("store: kept the damaged file as " + movedTo);

    const std::string lastGood = lastGoodPath();
    if (haveCopy) {
        const StoreDb::Copy copy = StoreDb::inspect(lastGood);
        StoreDb::Result r{StoreDb::Status::damaged, copy.reason};
        if (copy.good && !store_files::copyDurably(lastGood, path_, err)) {
            log("store: cannot restore the last good copy: " + err);
            keepLastGood_ = true;  // good, only not loaded: nothing of this run replaces it
        } else if (copy.good) {
            store_files::makePrivate(path_);
            r = db_.open(path_, fullSync_, mirror_, log_);
            if (r.status == StoreDb::Status::ok) {
                recovery_ = Recovery::restored;
                if (auto n = db_.counter()) counterFile_.write(*n);
                log("store: restored the last good copy " + lastGood + " (" + std::to_string(mirror_.size()) +
                    " keys)");
                return true;
            }
            keepLastGood_ = r.status == StoreDb::Status::failed;
        }
        if (!keepLastGood_) {
            // A copy that fails its check is set aside too, never written over.
            std::string copyAside;
            const bool aside = store_files::setAside(lastGood, copyAside, err);
            log("store: the last good copy " + lastGood + " failed its check: " + r.reason +
                (aside ? "; kept it as " + copyAside : ""));
        }
        // Only a copy of the last good file is lost here; that file itself stays.
        store_files::removeWithCompanions(path_);
    }

    store_files::createPrivate(path_);
    StoreDb::Result r = db_.open(path_, fullSync_, mirror_, log_);
    if (r.status != StoreDb::Status::ok) {
        log("store: cannot create a fresh store at " + path_ + ": " + r.reason);
        if (r.diskFull) problem_ = Problem::diskFull;
        return false;
    }
    recovery_ = Recovery::startedEmpty;
    if (auto n = db_.counter()) counterFile_.write(*n);
    log("store: starting empty at " + path_);
    return true;
}

void Store::noteCommit() {
    ++commits_;
    if (auto n = db_.counter()) counterFile_.write(*n);
}

bool Store::checkpoint() {
    if (!saving_) return false;  // nothing of ours to make durable, and the file stays untouched
    waitForCopy();               // one copy at a time: both write the same temporary file
    std::string err;
    bool ok = db_.checkpoint(err);
    if (!ok) log("store: checkpoint of " + path_ + " failed: " + err);
    if (keepLastGood_) return false;

    // VACUUM INTO needs a target that is new or empty; the rename then swaps it in whole.
    const std::string lastGood = lastGoodPath();
    const std::string tmp = lastGood + ".tmp";
    store_files::removeWithCompanions(tmp);
    store_files::createPrivate(tmp);
    if (!db_.vacuumInto(tmp, err)) {
        log("store: could not write the last good copy: " + err);
        store_files::removeWithCompanions(tmp);
        return false;
    }
    if (!mayReplaceCopy(tmp, lastGood, err)) {
        log("store: kept the last good copy " + lastGood + ": " + err);
        store_files::removeWithCompanions(tmp);
        return false;
    }
    if (!store_files::replaceDurably(tmp, lastGood, err)) {
        log("store: could not replace the last good copy: " + err);
        store_files::removeWithCompanions(tmp);
        return false;
    }
    return ok;
}

void Store::checkpointSoon() {
    if (!saving_ || keepLastGood_) return;  // as checkpoint(): the files stay untouched
    if (!copier_) copier_ = std::make_unique<LastGoodCopy>(path_, lastGoodPath());
    for (const std::string& line : copier_->takeLog()) log(line);
    copier_->request();
}

void Store::waitForCopy() {
    if (!copier_) return;
    copier_->wait();
    for (const std::string& line : copier_->takeLog()) log(line);
}

}  // namespace pz
