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

constexpr const char* kText = "text/plain; charset=utf-8";

void reply(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, kText);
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
    : config_(std::move(config)), limiter_(config_.rate, config_.burst), server_(config_.limits) {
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
    server_.set_payload_max_length(4096);
    // Routing is done here on the raw request target: httplib's own router sees
    // the already-decoded path, where an escaped "/" in a name would split it.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
}

LeaderboardServer::~LeaderboardServer() { stop(); }

int LeaderboardServer::start() {
    if (thread_.joinable()) throw std::runtime_error("server already started");
    const std::string where = config_.host + ":" + std::to_string(config_.port);
    int port = -1;
    if (config_.port == 0) {
        port = server_.bind_to_any_port(config_.host);
    } else if (server_.bind_to_port(config_.host, config_.port)) {
        port = config_.port;
    }
    if (port <= 0) throw std::runtime_error("cannot listen on " + where);
    server_.widenBacklog(1024);
    port_ = port;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only takes effect once the accept loop runs.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void LeaderboardServer::stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

void LeaderboardServer::handle(const httplib::Request& req, httplib::Response& res) {
    if (!allow(req.remote_addr)) {
        res.set_header("Retry-After", "1");
        reply(res, 429, "too many requests\n");
        return;
    }
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        reply(res, 405, "method not allowed\n");
        return;
    }
    const bool head = req.method == "HEAD";
    const std::string_view target = req.target;
    const std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path == "/health") {
        reply(res, 200, "OK");
        return;
    }
    const auto parts = splitPath(path);
    // parts[0] is the empty piece before the leading "/".
    if (parts.size() >= 4 && parts[0].empty() && parts[1] == "lb") {
        const std::string& code = parts[2];
        const std::string& action = parts[3];
        const bool trailingSlash = parts.back().empty();
        const std::size_t rest = parts.size() - 4 - (trailingSlash ? 1 : 0);
        if (action == "add" && (parts.size() == 6 || (parts.size() == 7 && trailingSlash))) {
            if (head) {  // only GET writes
                res.set_header("Allow", "GET");
                reply(res, 405, "method not allowed\n");
                return;
            }
            handleAdd(code, parts[4], parts[5], res);
            return;
        }
        if (action == "pipe" && rest == 0) {
            handlePipe(code, res);
            return;
        }
    }
    reply(res, 404, "not found\n");
}

void LeaderboardServer::handleAdd(const std::string& code, const std::string& rawName, const std::string& rawScore,
                                  httplib::Response& res) {
    if (code != config_.privateCode) {
        reply(res, 403, "wrong code\n");
        return;
    }
    const auto decoded = percentDecode(rawName);
    if (!decoded) {
        log("refused a name with a malformed escape: " + logSafe(rawName));
        reply(res, 400, "malformed escape in name\n");
        return;
    }
    const std::string name = trimName(*decoded);
    if (const std::string problem = nameProblem(name); !problem.empty()) {
        log("refused name \"" + logSafe(*decoded) + "\": " + problem);
        reply(res, 400, problem + "\n");
        return;
    }
    const auto score = parseScore(rawScore);
    if (!score) {
        log("refused score \"" + logSafe(rawScore) + "\" for \"" + logSafe(name) + "\"");
        reply(res, 400, "score is not a whole number from 0 to " + std::to_string(kMaxScore) + "\n");
        return;
    }
    try {
        store_->submit(name, *score);
    } catch (const std::exception& e) {
        storeFailed(e, res);
        return;
    }
    reply(res, 200, "OK");
}

void LeaderboardServer::handlePipe(const std::string& code, httplib::Response& res) {
    if (code != config_.publicCode) {
        reply(res, 403, "wrong code\n");
        return;
    }
    try {
        std::string body;
        for (const ScoreEntry& e : store_->ranking(config_.topN)) body += pipeLine(e);
        reply(res, 200, body);
    } catch (const std::exception& e) {
        storeFailed(e, res);
    }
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

void LeaderboardServer::storeFailed(const std::exception& e, httplib::Response& res) {
    if (dynamic_cast<const StoreUnavailable*>(&e)) {
        // The store logged the loss once; every request meanwhile is told to come back.
        res.set_header("Retry-After", "1");
        reply(res, 503, "the leaderboard store is unavailable, try again later\n");
        return;
    }
    log(logSafe(e.what()));
    reply(res, 500, "storage error\n");
}

void LeaderboardServer::log(const std::string& line) const {
    if (config_.log) {
        config_.log(line);
    } else {
        std::cerr << "leaderboard-server: " + line + "\n" << std::flush;
    }
}

}  // namespace pz
