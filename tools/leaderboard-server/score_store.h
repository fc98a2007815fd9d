#pragma once
// Where the leaderboard keeps the best score of each name: an SQLite file
// (the default) or a Redis server shared by several front-ends.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pz {

struct ScoreEntry {
    std::string name;
    std::int64_t score = 0;
    std::int64_t seconds = 0;
    std::string text;
    std::string date;  // UTC, "YYYY-MM-DD HH:MM:SS", when the best score was set
};

// The store cannot be reached now (it may come back): the request gets 503.
struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;
    // Keeps `score` when it beats the name's stored one (or the name is new);
    // returns once the store has it. Throws std::runtime_error on an error.
    virtual void submit(const std::string& name, std::int64_t score) = 0;
    // The best `limit` entries, best first; equal scores by name (byte order).
    virtual std::vector<ScoreEntry> ranking(std::size_t limit) = 0;
};

// UTC now, as ScoreEntry::date has it.
std::string utcNow();

}  // namespace pz
