// The store's values: read from the mirror, written through to the file at once.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/engine/fault_points.h"
#include "platform/store/float_text.h"
#include "platform/store/store.h"

namespace pz {

namespace {

// The same value bit for bit: a NaN is its own equal, 0 and -0 differ.
bool sameValue(const StoreValue& a, const StoreValue& b) {
    // Must come first: it also guarantees that `b` holds a float when std::get reads it below.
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
    // Since sameValue compares bits, two NaNs with different bits would otherwise count as a
    // change and be written again.
    if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        value = std::numeric_limits<float>::quiet_NaN();
    }
}

// Also a marker: the writers compare `err` with this text to tell failedWrite whether a fault
// point or the database failed.
constexpr const char* kFaultFailure = "failed at a fault point";

}  // namespace

// Reads the mirror alone, never the file. A key of another type gives the default and is not
// converted: after setFloat("x", 3), getInt("x", 7) returns 7. The other getters work alike.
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

// True whatever the type, so a getter may still return its default for a key that exists.
bool Store::hasKey(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

// Returns false by design, so callers can end with `saving_ || notSaved(key)`: true when the value
// is in the file, false when it lives in memory only. The flag keeps a run of writes from filling
// the log.
bool Store::notSaved(std::string_view key) {
    if (!toldNotSaving_) {
        toldNotSaving_ = true;
        log("store: saving is off; \"" + std::string(key) + "\" and later changes last this run only");
    }
    return false;
}

void Store::failedWrite(bool faultPoint) {
    if (problem_ != Problem::none) return;
    // The first problem is kept and later ones do not replace it. At a fault point the database
    // may not have been called, so its disk-full flag could belong to an earlier write and is not
    // consulted.
    problem_ = !faultPoint && db_.lastFailureWasDiskFull() ? Problem::diskFull : Problem::cannotWrite;
}

// An empty `value` stands for a deletion, so a missing key counts as unchanged for a deletion and
// as changed for any value.
bool Store::unchanged(std::string_view key, const std::optional<StoreValue>& value) const {
    const auto it = mirror_.find(key);
    if (it == mirror_.end()) return !value;
    return value && sameValue(it->second, *value);
}

// The file is written first and the mirror after it, so a failed write returns with the mirror
// still showing the old value. With saving off only the mirror changes.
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
            failedWrite(err == kFaultFailure);
            return false;
        }
        noteCommit();
        // The result is ignored: the row is already committed, so nothing is left to refuse.
        faults::reached(faults::kStoreAfterCommit);
    }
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
    // Deleting a key the mirror lacks succeeds without running a statement.
    if (unchanged(key, std::nullopt)) return saving_ || notSaved(key);
    std::string err;
    if (saving_) {
        bool ok = !faults::reached(faults::kStoreBeforeCommit);
        if (!ok) err = kFaultFailure;
        if (ok) ok = db_.erase(key, err);
        if (!ok) {
            log("store: could not delete \"" + std::string(key) + "\": " + err);
            failedWrite(err == kFaultFailure);
            return false;
        }
        noteCommit();
        faults::reached(faults::kStoreAfterCommit);
    }
    const auto it = mirror_.find(key);
    if (it != mirror_.end()) mirror_.erase(it);
    return saving_ || notSaved(key);
}

// Has no "unchanged" shortcut: even with an empty mirror the statement runs, so rows that loadRows
// skipped for not fitting their type are removed too.
bool Store::deleteAll() {
    std::string err;
    if (saving_) {
        bool ok = !faults::reached(faults::kStoreBeforeCommit);
        if (!ok) err = kFaultFailure;
        if (ok) ok = db_.eraseAll(err);
        if (!ok) {
            log("store: could not delete all keys: " + err);
            failedWrite(err == kFaultFailure);
            return false;
        }
        noteCommit();
        faults::reached(faults::kStoreAfterCommit);
    }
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
        // The earlier change is dropped even when the new one turns out to need no write. With a =
        // 1 stored, the changes a = 2 and then a = 1 leave the list empty, and nothing is written.
        std::erase_if(todo, [&](const Change& t) { return t.key == n.key; });
        if (!unchanged(n.key, n.value)) todo.push_back(std::move(n));
    }
    // front() needs a non-empty list, hence the "*" for a call without changes.
    if (todo.empty()) return saving_ || notSaved(changes.empty() ? "*" : changes.front().key);
    if (saving_) {
        std::string err;
        bool ok = db_.begin(err);
        for (size_t i = 0; ok && i < todo.size(); ++i) {
            const Change& c = todo[i];
            ok = c.value ? db_.upsert(c.key, *c.value, err) : db_.erase(c.key, err);
        }
        // Placed after all rows are written but before the commit, so a failure here has real
        // changes to roll back.
        if (ok && faults::reached(faults::kStoreBeforeCommit)) {
            ok = false;
            err = kFaultFailure;
        }
        if (ok) ok = db_.commit(err);
        if (!ok) {
            // Does nothing if begin() failed or commit() has already rolled back.
            db_.rollback();
            log("store: could not write " + std::to_string(changes.size()) + " changes together: " + err);
            failedWrite(err == kFaultFailure);
            return false;
        }
        // Called once for the batch, although the triggers raise the count for each row: three new
        // keys move it by three.
        noteCommit();
        faults::reached(faults::kStoreAfterCommit);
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

// Entries come out in key order, the order of the map, each with its type number and its value as
// text.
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
