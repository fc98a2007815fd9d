#pragma once
// The leaderboard in a Redis server, so that several front-ends share one
// board: a sorted set of names by score and a hash of the dates the best
// scores were set. Also counts each client address's requests per second
// for all front-ends together.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "score_store.h"

struct redisContext;

namespace pz {

struct RedisAddress {
    std::string host;
    int port = 6379;
    int db = 0;
};

// "redis://HOST[:PORT][/DB]"; nullopt, with `why` set, for anything else.
std::optional<RedisAddress> parseRedisUrl(std::string_view url, std::string& why);

class RedisScoreStore : public ScoreStore {
  public:
    // Connects once to check the address; throws std::runtime_error when the
    // server cannot be reached then. Later losses are StoreUnavailable, and
    // each call after one tries to connect again. `log` gets a line when the
    // connection is lost and when it is back.
    RedisScoreStore(RedisAddress address, std::function<void(const std::string&)> log);
    ~RedisScoreStore() override;

    void submit(const std::string& name, std::int64_t score) override;
    std::vector<ScoreEntry> ranking(std::size_t limit) override;

    // Counts one request of `client` in this second (of the Redis server's
    // clock); false once the count is above `perSecond`. Throws
    // StoreUnavailable when Redis cannot be reached.
    bool allowRequest(const std::string& client, long perSecond);
    // The same count and, when it allows, the store's work, in one round
    // trip: false or nullopt when the count refused it (nothing was done).
    bool submit(const std::string& client, long perSecond, const std::string& name, std::int64_t score);
    std::optional<std::vector<ScoreEntry>> ranking(const std::string& client, long perSecond, std::size_t limit);

  private:
    struct Reply;
    using Context = std::unique_ptr<redisContext, void (*)(redisContext*)>;

    // Runs one command on a pooled connection, reconnecting when needed.
    Reply command(const std::vector<std::string>& args);
    // Runs a script by its digest (sending it whole when Redis lacks it),
    // with the board's keys and the count's arguments first.
    Reply script(const char* body, const std::string& client, long perSecond, std::vector<std::string> args);
    Context connect(std::string& error) const;
    void markLost(const std::string& error);
    // Fills in each entry's date: from the copy kept here while the name's
    // score is unchanged, else from Redis.
    void addDates(std::vector<ScoreEntry>& entries);

    RedisAddress address_;
    std::function<void(const std::string&)> log_;
    std::mutex mutex_;
    std::vector<Context> idle_;
    std::unordered_map<const char*, std::string> shas_;  // script digests, by script
    std::mutex datesMutex_;
    // By name: the score a date was read with, and the date.
    std::unordered_map<std::string, std::pair<std::int64_t, std::string>> dates_;
    bool lost_ = false;
    std::chrono::steady_clock::time_point nextAttempt_{};
};

}  // namespace pz
