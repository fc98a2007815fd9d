#pragma once
// The local game-services backend's own file: the best score per leaderboard, as JSON
//   {"version": 1, "boards": {"LevelCompletion": 12}}
// kept apart from the game's store. Written whole through a temporary file and a rename, so a
// crash leaves the old file or the new one. A file that cannot be read as such is set aside
// as PATH.broken and the scores start empty. The write (with its fsync) runs on a worker of
// the engine's, so a level's last frame does not wait on the disk; it is finished before the
// object goes, and a failed one is logged at the next offer or then.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/worker.h"

namespace pz {

class BestScoreFile {
  public:
    explicit BestScoreFile(std::string path);
    ~BestScoreFile();

    const std::string& path() const { return path_; }
    std::optional<long> best(const std::string& board) const;
    /// Keeps `score` when it beats the board's best (or the board has none) and writes the
    /// file; returns whether it was a new best. A failed write is logged, the score is kept
    /// in memory.
    bool offer(const std::string& board, long score);

  private:
    void load();
    void setAside(const std::string& reason);
    bool write(const std::string& text) const;
    void reportFailedWrite();

    std::string path_;
    std::map<std::string, long> best_;
    std::mutex m_;
    bool writeFailed_ = false;
};

}  // namespace pz
