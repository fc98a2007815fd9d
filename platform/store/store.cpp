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

namespace {

// The same value bit for bit: a NaN is its own equal, 0 and -0 differ.
bool sameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        // memcpy, not std::bit_cast: the browser build's C++ library has no bit_cast.
        uint32_t x = 0, y = 0;
        std::memcpy(&x, f, sizeof x);
        std::memcpy(&y, &std::get<float>(b), sizeof y);
        return x == y;
    }
    return a == b;
}

// A NaN is kept as one NaN: the file holds any NaN as NULL, read back as this one.
void normalise(StoreValue& value) {
    if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        value = std::numeric_limits<float>::quiet_NaN();
    }
}

constexpr const char* kFaultFailure = "failed at a fault point";

}  // namespace

Store::Store(const Options& options) : path_(options.path), fullSync_(options.fullSync), log_(options.log) {}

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

bool Store::openReadOnly(const std::string& why) {
    // Show what the file holds; leave it exactly as it is.
    StoreDb::Result r = db_.open(path_, false, mirror_, log_, true);
    if (r.status != StoreDb::Status::ok) {
        log("store: cannot read " + path_ + " either: " + r.reason);
        return false;
    }
    saving_ = false;
    problem_ = Problem::readOnly;
    log("store: opened " + path_ + " read-only (" + why + ", " + std::to_string(mirror_.size()) +
        " keys); saving is off");
    return true;
}

bool Store::openFile() {
    // A zero-byte file is a new, empty store; but where a last good copy exists it is what
    // a power cut leaves of a store that had data, so it goes the way of a damaged file.
    const bool zeroBytes = store_files::fileSize(path_) == 0;
    StoreDb::Result r = db_.open(path_, fullSync_, mirror_, log_);
    if (r.status == StoreDb::Status::failed) {
        log("store: cannot open " + path_ + ": " + r.reason);
        return store_files::exists(path_) && openReadOnly(r.reason);
    }
    if (r.status == StoreDb::Status::ok) {
        if (!(zeroBytes && mirror_.empty() && store_files::exists(lastGoodPath()))) {
            // What a kill during the last good copy leaves behind.
            store_files::removeWithCompanions(lastGoodPath() + ".tmp");
            return true;
        }
        db_.close();
        log("store: " + path_ + " is empty though a last good copy exists");
    } else {
        log("store: " + path_ + " failed its check: " + r.reason);
    }

    std::string movedTo;
    std::string err;
    if (!store_files::setAside(path_, movedTo, err)) {
        // Going on would overwrite the only copy of whatever the file holds.
        log("store: cannot keep the damaged file aside, not opening it: " + err);
        return false;
    }
    log("store: kept the damaged file as " + movedTo);

    const std::string lastGood = lastGoodPath();
    if (store_files::exists(lastGood)) {
        if (!store_files::copyDurably(lastGood, path_, err)) {
            log("store: cannot restore the last good copy: " + err);
        } else {
            r = db_.open(path_, fullSync_, mirror_, log_);
            if (r.status == StoreDb::Status::ok) {
                log("store: restored the last good copy " + lastGood + " (" + std::to_string(mirror_.size()) +
                    " keys)");
                return true;
            }
            log("store: the last good copy " + lastGood + " failed its check: " + r.reason);
        }
        // Only a copy of the last good file is lost here; that file itself stays.
        store_files::removeWithCompanions(path_);
    }

    r = db_.open(path_, fullSync_, mirror_, log_);
    if (r.status != StoreDb::Status::ok) {
        log("store: cannot create a fresh store at " + path_ + ": " + r.reason);
        return false;
    }
    log("store: starting empty at " + path_);
    return true;
}

int Store::getInt(std::string_view key, int def) const {
    const auto it = mirror_.find(key);
    if (it == mirror_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Store::getFloat(std::string_view key, float def) const {
    const auto it = mirror_.find(key);
    if (it == mirror_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Store::getString(std::string_view key, std::string_view def) const {
    const auto it = mirror_.find(key);
    if (it == mirror_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool Store::hasKey(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

bool Store::notSaved(std::string_view key) {
    if (!toldNotSaving_) {
        toldNotSaving_ = true;
        log("store: saving is off; \"" + std::string(key) + "\" and later changes last this run only");
    }
    return false;
}

void Store::failedWrite() {
    if (problem_ == Problem::none) problem_ = Problem::cannotWrite;
}

bool Store::unchanged(std::string_view key, const std::optional<StoreValue>& value) const {
    const auto it = mirror_.find(key);
    if (it == mirror_.end()) return !value;
    return value && sameValue(it->second, *value);
}

bool Store::write(std::string_view key, StoreValue value) {
    normalise(value);
    // Components write some keys every frame; a value the file already holds costs nothing.
    if (unchanged(key, value)) return saving_ || notSaved(key);
    std::string err;
    if (saving_) {
        bool ok = !faults::reached(faults::kStoreBeforeCommit);
        if (!ok) err = kFaultFailure;
        if (ok) ok = db_.upsert(key, value, err);
        if (!ok) {
            log("store: could not write \"" + std::string(key) + "\": " + err);
            failedWrite();
            return false;
        }
        faults::reached(faults::kStoreAfterCommit);
    }
    if (saving_) ++commits_;
    const auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        it->second = std::move(value);
    } else {
        mirror_.emplace(std::string(key), std::move(value));
    }
    return saving_ || notSaved(key);
}

bool Store::setInt(std::string_view key, int v) { return write(key, v); }

bool Store::setFloat(std::string_view key, float v) { return write(key, v); }

bool Store::setString(std::string_view key, std::string_view v) { return write(key, std::string(v)); }

bool Store::deleteKey(std::string_view key) {
    if (unchanged(key, std::nullopt)) return saving_ || notSaved(key);
    std::string err;
    if (saving_) {
        bool ok = !faults::reached(faults::kStoreBeforeCommit);
        if (!ok) err = kFaultFailure;
        if (ok) ok = db_.erase(key, err);
        if (!ok) {
            log("store: could not delete \"" + std::string(key) + "\": " + err);
            failedWrite();
            return false;
        }
        faults::reached(faults::kStoreAfterCommit);
    }
    if (saving_) ++commits_;
    const auto it = mirror_.find(key);
    if (it != mirror_.end()) mirror_.erase(it);
    return saving_ || notSaved(key);
}

bool Store::deleteAll() {
    std::string err;
    if (saving_) {
        bool ok = !faults::reached(faults::kStoreBeforeCommit);
        if (!ok) err = kFaultFailure;
        if (ok) ok = db_.eraseAll(err);
        if (!ok) {
            log("store: could not delete all keys: " + err);
            failedWrite();
            return false;
        }
        faults::reached(faults::kStoreAfterCommit);
    }
    if (saving_) ++commits_;
    mirror_.clear();
    return saving_ || notSaved("*");
}

bool Store::apply(const std::vector<Change>& changes) {
    // Only what differs from the file goes into the transaction; the last change to a key wins.
    std::vector<Change> todo;
    todo.reserve(changes.size());
    for (const Change& c : changes) {
        Change n = c;
        if (n.value) normalise(*n.value);
        std::erase_if(todo, [&](const Change& t) { return t.key == n.key; });
        if (!unchanged(n.key, n.value)) todo.push_back(std::move(n));
    }
    if (todo.empty()) return saving_ || notSaved(changes.empty() ? "*" : changes.front().key);
    if (saving_) {
        std::string err;
        bool ok = db_.begin(err);
        for (size_t i = 0; ok && i < todo.size(); ++i) {
            const Change& c = todo[i];
            ok = c.value ? db_.upsert(c.key, *c.value, err) : db_.erase(c.key, err);
        }
        if (ok && faults::reached(faults::kStoreBeforeCommit)) {
            ok = false;
            err = kFaultFailure;
        }
        if (ok) ok = db_.commit(err);
        if (!ok) {
            db_.rollback();
            log("store: could not write " + std::to_string(changes.size()) + " changes together: " + err);
            failedWrite();
            return false;
        }
        faults::reached(faults::kStoreAfterCommit);
        ++commits_;
    }
    for (Change& c : todo) {
        if (!c.value) {
            if (auto it = mirror_.find(c.key); it != mirror_.end()) mirror_.erase(it);
        } else if (auto it = mirror_.find(c.key); it != mirror_.end()) {
            it->second = std::move(*c.value);
        } else {
            mirror_.emplace(c.key, std::move(*c.value));
        }
    }
    return saving_ || notSaved(changes.front().key);
}

bool Store::checkpoint() {
    if (!saving_) return false;  // nothing of ours to make durable, and the file stays untouched
    waitForCopy();               // one copy at a time: both write the same temporary file
    std::string err;
    bool ok = db_.checkpoint(err);
    if (!ok) log("store: checkpoint of " + path_ + " failed: " + err);

    // VACUUM INTO needs a target that does not exist; the rename then swaps it in whole.
    const std::string lastGood = lastGoodPath();
    const std::string tmp = lastGood + ".tmp";
    store_files::removeWithCompanions(tmp);
    if (!db_.vacuumInto(tmp, err)) {
        log("store: could not write the last good copy: " + err);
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
    if (!saving_) return;  // as checkpoint(): the file stays untouched
    if (!copier_) copier_ = std::make_unique<LastGoodCopy>(path_, lastGoodPath());
    for (const std::string& line : copier_->takeLog()) log(line);
    copier_->request();
}

void Store::waitForCopy() {
    if (!copier_) return;
    copier_->wait();
    for (const std::string& line : copier_->takeLog()) log(line);
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    out.reserve(mirror_.size());
    for (const auto& [key, value] : mirror_) {
        Entry e{key, static_cast<int>(value.index()), {}};
        if (const int* i = std::get_if<int>(&value)) {
            e.value = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            e.value = floatText(*f);
        } else {
            e.value = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace pz
