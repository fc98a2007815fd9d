#pragma once
// The game's persisted key-value store: integers, floats and strings under text keys, in one
// SQLite file. Every write is committed before the call returns; reads come from memory.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_db.h"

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

    // Never throws on bad data. A file that is not a database or fails its check is renamed to
    // "<path>.broken-YYYYMMDD-HHMMSS"; then the last good copy ("<path>.lastgood", made by
    // checkpoint()) is restored if it passes the same check, else the store starts empty.
    // Each step is logged. nullptr (logged) only when not even a fresh file can be made.
    static std::unique_ptr<Store> open(const Options& options);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key stored with another type reads as `def`.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;

    // Each is one committed statement. On failure it is logged, false comes back and memory
    // still matches the file.
    bool setInt(std::string_view key, int v);
    bool setFloat(std::string_view key, float v);
    bool setString(std::string_view key, std::string_view v);
    bool deleteKey(std::string_view key);
    bool deleteAll();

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
    std::string lastGoodPath() const { return path_ + ".lastgood"; }

  private:
    explicit Store(const Options& options);
    bool openFile();
    bool write(std::string_view key, StoreValue value);
    void log(const std::string& line) const;

    std::string path_;
    bool fullSync_;
    StoreLog log_;
    StoreDb db_;
    StoreMirror mirror_;
    std::unique_ptr<LastGoodCopy> copier_;  // started at the first checkpointSoon()
};

}  // namespace pz
