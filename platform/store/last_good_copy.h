#pragma once
// The save file's last good copy taken off the frame: on the engine's worker, a connection of
// its own checkpoints the WAL into the file (passively: it never holds up the game's writes)
// and writes a consistent copy with VACUUM INTO (one snapshot, whatever the game writes
// meanwhile), swapped in whole. Requests made while one is waiting fold into it. What went
// wrong comes back as log lines, handed to the main loop by takeLog().
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/worker.h"

namespace pz {

/// Whether the fresh copy `fresh` may replace the last good copy `current`: only when it passes
/// its check and is not behind it (its commit counter at least the current one's). `why` says
/// why not.
bool mayReplaceCopy(const std::string& fresh, const std::string& current, std::string& why);

class LastGoodCopy {
  public:
    LastGoodCopy(std::string dbPath, std::string copyPath);
    /// Waits for a copy under way.
    ~LastGoodCopy();

    void request();
    /// Blocks until no copy is waiting or under way.
    void wait();
    std::vector<std::string> takeLog();

  private:
    void copyNow();
    std::string dbPath_, copyPath_;
    std::mutex m_;
    bool queued_ = false;
    std::vector<std::string> log_;
};

}  // namespace pz
