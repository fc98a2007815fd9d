#include "leaderboard_server.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "name_rules.h"
#include "redis_score_store.h"
#include "sqlite_score_store.h"

namespace pz {

namespace {

HttpReply reply(int status, std::string body) { return HttpReply{status, std::move(body), {}}; }

HttpReply tooMany() {
    HttpReply r = reply(429, "too many requests\n");
    r.headers.emplace_back("Retry-After", "1");
    return r;
}

// Splits keeping empty pieces: "/a//b" gives "", "a", "", "b".
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        out.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace

std::string pipeLine(const ScoreEntry& e) {
    return e.name + "|" + std::to_string(e.score) + "|" + std::to_string(e.seconds) + "|" + e.text + "|" + e.date +
           "\n";
}

LeaderboardServer::LeaderboardServer(LeaderboardConfig config)
    : config_(std::move(config)),
      limiter_(config_.rate, config_.burst),
      server_(
          config_.limits, [this](const HttpRequest& req) { return handleQuick(req); },
          [this](const HttpRequest& req) { return handle(req); },
          [this](const std::string& line) {
              // The HTTP library's own lines may quote a request: never the private code.
              std::string out = line;
              const std::string& code = config_.privateCode;
              for (std::size_t at; !code.empty() && (at = out.find(code)) != std::string::npos;) {
                  out.replace(at, code.size(), "<private code>");
              }
              log(out);
          }) {
    if (config_.privateCode.empty() || config_.publicCode.empty()) {
        throw std::runtime_error("both the private and the public code are required");
    }
    if (config_.privateCode == config_.publicCode) {
        throw std::runtime_error("the private and the public code must differ");
    }
    if (config_.port < 0 || config_.port > 65535) throw std::runtime_error("port out of range");
    if (config_.topN < 1 || config_.topN > kMaxTopN) {
        throw std::runtime_error("the ranking holds 1 to " + std::to_string(kMaxTopN) + " lines");
    }
    if (!config_.webDir.empty()) web_ = std::make_unique<WebFiles>(config_.webDir, config_.webFileCap);
    if (config_.redisUrl.empty()) {
        if (config_.dbPath.empty()) throw std::runtime_error("no store: give an SQLite file or a Redis address");
        store_ = std::make_unique<SqliteScoreStore>(config_.dbPath);
    } else {
        std::string why;
        const auto address = parseRedisUrl(config_.redisUrl, why);
        if (!address) throw std::runtime_error(why);
        auto redis = std::make_unique<RedisScoreStore>(*address, [this](const std::string& line) { log(line); });
        redis_ = redis.get();
        store_ = std::move(redis);
    }
}

LeaderboardServer::~LeaderboardServer() { stop(); }

int LeaderboardServer::start() {
    if (running_) throw std::runtime_error("server already started");
    port_ = server_.start(config_.host, config_.port);
    running_ = true;
    return port_;
}

void LeaderboardServer::stop() {
    if (!running_) return;
    server_.stop();
    running_ = false;
}

// The connectivity probe asks this often, from behind any NAT: it is answered
// on the event thread, past the rate limit and the store, so that neither a
// busy address nor a stalled Redis makes the game think it is offline.
std::optional<HttpReply> LeaderboardServer::handleQuick(const HttpRequest& req) const {
    const std::string_view target = req.target;
    if ((req.method == "GET" || req.method == "HEAD") && target.substr(0, target.find('#')) == "/health") {
        return reply(200, "OK");
    }
    return std::nullopt;
}

HttpReply LeaderboardServer::handle(const HttpRequest& req) {
    if (redis_) {
        if (auto counted = handleCounted(req)) return *std::move(counted);
    }
    if (!allow(req.remoteAddress)) return tooMany();
    if (req.method != "GET" && req.method != "HEAD") {
        HttpReply r = reply(405, "method not allowed\n");
        r.headers.emplace_back("Allow", "GET, HEAD");
        return r;
    }
    const bool head = req.method == "HEAD";
    const std::string_view target = req.target;
    const std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path == "/health") return reply(200, "OK");
    const auto parts = splitPath(path);
    // parts[0] is the empty piece before the leading "/".
    if (parts.size() >= 4 && parts[0].empty() && parts[1] == "lb") {
        const std::string& code = parts[2];
        const std::string& action = parts[3];
        const bool trailingSlash = parts.back().empty();
        const std::size_t rest = parts.size() - 4 - (trailingSlash ? 1 : 0);
        if (action == "add" && (parts.size() == 6 || (parts.size() == 7 && trailingSlash))) {
            if (head) {  // only GET writes
                HttpReply r = reply(405, "method not allowed\n");
                r.headers.emplace_back("Allow", "GET");
                return r;
            }
            return handleAdd(code, parts[4], parts[5]);
        }
        if (action == "pipe" && rest == 0) return handlePipe(code);
    }
    if (web_ && path.substr(0, 4) != "/lb/") return web_->serve(req);
    return reply(404, "not found\n");
}

HttpReply LeaderboardServer::handleAdd(const std::string& code, const std::string& rawName,
                                       const std::string& rawScore) {
    if (code != config_.privateCode) return reply(403, "wrong code\n");
    const auto decoded = percentDecode(rawName);
    if (!decoded) {
        log("refused a name with a malformed escape: " + logSafe(rawName));
        return reply(400, "malformed escape in name\n");
    }
    const std::string name = trimName(*decoded);
    if (const std::string problem = nameProblem(name); !problem.empty()) {
        log("refused name \"" + logSafe(*decoded) + "\": " + problem);
        return reply(400, problem + "\n");
    }
    const auto score = parseScore(rawScore);
    if (!score) {
        log("refused score \"" + logSafe(rawScore) + "\" for \"" + logSafe(name) + "\"");
        return reply(400, "score is not a whole number from 0 to " + std::to_string(kMaxScore) + "\n");
    }
    try {
        store_->submit(name, *score);
    } catch (const std::exception& e) {
        return storeFailed(e);
    }
    return reply(200, "OK");
}

HttpReply LeaderboardServer::handlePipe(const std::string& code) {
    if (code != config_.publicCode) return reply(403, "wrong code\n");
    try {
        std::string body;
        for (const ScoreEntry& e : store_->ranking(config_.topN)) body += pipeLine(e);
        return reply(200, std::move(body));
    } catch (const std::exception& e) {
        return storeFailed(e);
    }
}

// A GET of the board that would reach the store, run by the Redis script
// that also counts it: one round trip. Anything else (a refusal, HEAD, a
// file) is nullopt and takes the usual way, counted on its own first.
std::optional<HttpReply> LeaderboardServer::handleCounted(const HttpRequest& req) {
    if (req.method != "GET") return std::nullopt;
    const std::string_view target = req.target;
    const auto parts = splitPath(target.substr(0, target.find_first_of("?#")));
    if (parts.size() < 4 || !parts[0].empty() || parts[1] != "lb") return std::nullopt;
    const bool trailingSlash = parts.back().empty();
    const long perSecond = std::max(1L, std::lround(std::ceil(config_.rate)));
    try {
        if (parts[3] == "add" && (parts.size() == 6 || (parts.size() == 7 && trailingSlash)) &&
            parts[2] == config_.privateCode) {
            const auto decoded = percentDecode(parts[4]);
            const std::string name = decoded ? trimName(*decoded) : std::string();
            const auto score = parseScore(parts[5]);
            if (!decoded || !nameProblem(name).empty() || !score) return std::nullopt;
            if (!redis_->submit(req.remoteAddress, perSecond, name, *score)) return tooMany();
            return reply(200, "OK");
        }
        if (parts[3] == "pipe" && parts.size() == 4 + (trailingSlash ? 1 : 0) && parts[2] == config_.publicCode) {
            const auto entries = redis_->ranking(req.remoteAddress, perSecond, config_.topN);
            if (!entries) return tooMany();
            std::string body;
            for (const ScoreEntry& e : *entries) body += pipeLine(e);
            return reply(200, std::move(body));
        }
    } catch (const StoreUnavailable& e) {
        // Redis is down: the count falls back to this front-end's own.
        if (!limiter_.allow(req.remoteAddress)) return tooMany();
        return storeFailed(e);
    } catch (const std::exception& e) {
        return storeFailed(e);
    }
    return std::nullopt;
}

bool LeaderboardServer::allow(const std::string& client) {
    if (redis_) {
        try {
            return redis_->allowRequest(client, std::max(1L, std::lround(std::ceil(config_.rate))));
        } catch (const StoreUnavailable&) {
            // Redis is down: each front-end limits on its own meanwhile.
        }
    }
    return limiter_.allow(client);
}

HttpReply LeaderboardServer::storeFailed(const std::exception& e) {
    if (dynamic_cast<const StoreUnavailable*>(&e)) {
        // The store logged the loss once; every request meanwhile is told to come back.
        HttpReply r = reply(503, "the leaderboard store is unavailable, try again later\n");
        r.headers.emplace_back("Retry-After", "1");
        return r;
    }
    log(logSafe(e.what()));
    return reply(500, "storage error\n");
}

void LeaderboardServer::log(const std::string& line) const {
    if (config_.log) {
        config_.log(line);
    } else {
        std::cerr << "leaderboard-server: " + line + "\n" << std::flush;
    }
}

}  // namespace pz
