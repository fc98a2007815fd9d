#pragma once
// The web leaderboard service the game talks to:
//   GET /lb/<private code>/add/<escaped name>/<score>   keep the name's best score
//   GET /lb/<public code>/pipe/                         the ranking, one line each:
//                                                       name|score|seconds|text|date
//   GET /health                                         "OK", for the connectivity probe; answered at
//                                                       once, without the rate limit or the store
//   GET /anything else                                  with `webDir`, the browser build's files
//                                                       (web_files.h); under the rate limit
// Names are trimmed of spaces and must then be 1 to 32 printable characters;
// scores run from 0 to 2^31-1; anything else is refused with 400.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "http_front.h"
#include "rate_limiter.h"
#include "score_store.h"
#include "web_files.h"

namespace pz {

struct LeaderboardConfig {
    std::string host = "127.0.0.1";
    int port = 0;          // 0 picks a free port
    std::string dbPath;    // the SQLite file, when redisUrl is empty
    std::string redisUrl;  // "redis://HOST:PORT/DB": the board shared with other front-ends
    std::string privateCode;
    std::string publicCode;
    // Requests per second per client address. With Redis the count is shared
    // by all front-ends: `rate` requests in each second, no burst.
    double rate = 20.0;
    double burst = 40.0;     // requests a client may send at once
    std::size_t topN = 100;  // lines in a ranking reply, at most kMaxTopN
    FrontLimits limits;
    std::string webDir;  // the browser build to serve beside the API; none when empty
    std::uintmax_t webFileCap = kDefaultWebFileCap;
    // Where log lines go (stderr when empty); outside text in them is escaped.
    std::function<void(std::string_view)> log;
};

// The game refuses replies over 1 MiB. A line is at most 163 bytes (a name
// of 32 four-byte characters, a 10-digit score, the date), so this many
// lines always fit, with room to spare.
inline constexpr std::size_t kMaxTopN = 5000;

// One pipe reply line (with its line feed) for an entry.
std::string pipeLine(const ScoreEntry& entry);

class RedisScoreStore;

class LeaderboardServer {
  public:
    // Opens the store; throws std::runtime_error on a bad configuration or a
    // store that cannot be opened or reached.
    explicit LeaderboardServer(LeaderboardConfig config);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds, then serves on threads of its own. Returns the bound port; the
    // socket already accepts connections when this returns. Throws
    // std::runtime_error when the address cannot be bound.
    int start();
    // Stops accepting, finishes the requests in progress and joins the thread.
    void stop();

    int port() const { return port_; }
    const std::string& host() const { return config_.host; }

  private:
    std::optional<HttpReply> handleQuick(const HttpRequest& req) const;
    HttpReply handle(const HttpRequest& req);
    std::optional<HttpReply> handleCounted(const HttpRequest& req);
    HttpReply handleAdd(const std::string& code, const std::string& rawName, const std::string& rawScore);
    HttpReply handlePipe(const std::string& code);
    void log(const std::string& line) const;
    bool allow(const std::string& client);
    HttpReply storeFailed(const std::exception& e);

    LeaderboardConfig config_;
    std::unique_ptr<ScoreStore> store_;
    RedisScoreStore* redis_ = nullptr;  // store_, when it is Redis
    RateLimiter limiter_;
    std::unique_ptr<WebFiles> web_;
    HttpFront server_;
    bool running_ = false;
    int port_ = -1;
};

}  // namespace pz
