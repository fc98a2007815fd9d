#pragma once
// The save: values (whole numbers, decimals, text) by key, kept in one SQLite file. Every write is committed before the
// call returns; reads come from memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_db.h"
#include "platform/store/store_files.h"

namespace pz {
class LastGoodCopy;
}

namespace pz {

class Store {
  public:
    struct Options {
        std::string path;                             // the SQLite file
        bool fullSync = false;                        // synchronous=FULL instead of NORMAL
        std::function<void(const std::string&)> log;  // one plain line per event; may be empty
    };

    // Never throws on bad data. A file that is not a database (any size) or fails its check, or
    // that is missing or empty beside a WAL or a last good copy, or that holds older changes than
    // its last good copy (a WAL that lost frames), is renamed to "<path>.broken-YYYYMMDD-HHMMSS"
    // (its WAL beside it); then the last good copy ("<path>.lastgood", made by checkpoint()) is
    // restored if it passes the same check, else the store starts empty. A file whose WAL lost
    // its last commits but is still newer than the last good copy is kept (the newest intact
    // state), a copy of the WAL set aside. recovery() tells which happened.
    // A file that exists but cannot be opened for writing (read-only, disk full) is opened
    // read-only instead: its values show, saving is off, the file is left as it is.
    // Each step is logged. nullptr (logged) only when not even a fresh file can be made.
    static std::unique_ptr<Store> open(const Options& options);
    // A store that keeps values for this run only, for when open() gives nullptr: the game
    // plays on with its defaults, saving off.
    static std::unique_ptr<Store> inMemory(const Options& options);

    // Why values are not (all) being saved; the first one met stays.
    enum class Problem {
        none,
        readOnly,     // opened read-only: progress shows, nothing is saved
        cannotOpen,   // no file could be opened (a folder in its place, no permission)
        cannotWrite,  // a write failed (file gone, I/O error)
        diskFull,     // the disk is full: at the start (opened read-only) or at a write
    };
    Problem problem() const { return problem_; }
    // What opening had to do to the file; told to the player once.
    enum class Recovery {
        none,
        restored,      // the file was damaged, missing or behind: its last good copy was loaded
        lostRecent,    // its WAL lost the last changes; the rest, newer than the copy, was kept
        startedEmpty,  // the file was damaged and no good copy was left: the store starts empty
    };
    Recovery recovery() const { return recovery_; }
    // The file set aside (or whose WAL was copied aside) by the recovery; empty with none.
    const std::string& setAsideAs() const { return setAsideAs_; }
    // False when writes only change memory (readOnly, cannotOpen).
    bool saving() const { return saving_; }
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key stored with another type reads as `def`.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;

    // Each is one committed statement; a value equal to the stored one (bit for bit) does no
    // SQLite work. On failure it is logged, false comes back and memory
    // still matches the file. With saving off, memory changes for this run, false comes back
    // and the first such write is logged.
    bool setInt(std::string_view key, int v);
    bool setFloat(std::string_view key, float v);
    bool setString(std::string_view key, std::string_view v);
    bool deleteKey(std::string_view key);
    bool deleteAll();

    // Several changes committed together: every one lands, or (logged, false) none does and
    // memory still matches the file. An empty value deletes its key; changes that leave a key
    // as it is are dropped (none left: no SQLite work).
    struct Change {
        std::string key;
        std::optional<StoreValue> value;
    };
    bool apply(const std::vector<Change>& changes);
    // Goes up with every commit that reached the file, so a copy of the file elsewhere (the
    // browser's storage) knows when it is behind.
    uint64_t commits() const { return commits_; }

    // wal_checkpoint(TRUNCATE) with fsync, then VACUUM INTO "<path>.lastgood" (replaced whole).
    bool checkpoint();
    // The same on the engine's worker (a passive checkpoint there), so a frame never waits on
    // the disk; returns at once. Its failures are logged at the next call or at close.
    void checkpointSoon();
    // Waits for a checkpointSoon() under way (closing the store waits too).
    void waitForCopy();

    struct Entry {
        std::string key;
        int type;           // 0 int, 1 float, 2 string
        std::string value;  // as text; floats in their shortest exact form
    };
    // Sorted by key (byte order), for state hashes and dumps.
    std::vector<Entry> entries() const;
    const std::string& path() const { return path_; }
    /// How many SQL statements the store has run on its file, opening included.
    uint64_t statements() const { return db_.statements(); }
    std::string lastGoodPath() const { return path_ + ".lastgood"; }
    // The commit count kept beside the file (see store_files.h).
    std::string counterPath() const { return path_ + ".commits"; }

  private:
    explicit Store(const Options& options);
    bool openFile();
    bool openReadOnly(const std::string& why, bool diskFull);
    std::string checkAgainstCopy(bool haveCopy);
    bool recover(const std::string& why, bool haveCopy);
    void noteCommit();
    bool write(std::string_view key, StoreValue value);
    bool unchanged(std::string_view key, const std::optional<StoreValue>& value) const;
    bool notSaved(std::string_view key);
    void failedWrite(bool faultPoint);
    void log(const std::string& line) const;

    std::string path_;
    bool fullSync_;
    StoreLog log_;
    StoreDb db_;
    StoreMirror mirror_;
    bool saving_ = true;
    uint64_t commits_ = 0;
    bool toldNotSaving_ = false;
    Problem problem_ = Problem::none;
    Recovery recovery_ = Recovery::none;
    std::string setAsideAs_;
    // A good last copy this run could not load: no copy of this run may replace it.
    bool keepLastGood_ = false;
    store_files::CounterFile counterFile_;
    std::unique_ptr<LastGoodCopy> copier_;  // started at the first checkpointSoon()
};

}  // namespace pz
