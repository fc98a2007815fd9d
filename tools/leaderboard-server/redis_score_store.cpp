#include "redis_score_store.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pz {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScores = "pz:lb:scores";
constexpr const char* kDates = "pz:lb:dates";
constexpr const char* kRatePrefix = "pz:lb:rate:";
// A lost server is tried again at most this often, so that a request meanwhile
// gets its 503 at once instead of waiting for a connect.
constexpr auto kRetryEvery = std::chrono::milliseconds(200);

// Each script first counts the request of a client address in this second
// of the Redis clock (one counter per address and second, gone after two),
// unless ARGV[1] is 0, and returns 0 without running once the count is above
// ARGV[1]: a request is counted and run in one round trip. The counters
// live two seconds: they are kept out of the append-only file and the
// replicas, so a ranking costs the disk nothing.
#define PZ_COUNT_FIRST                                                               \
    "if ARGV[1] ~= '0' then "                                                        \
    "redis.set_repl(redis.REPL_NONE) "                                               \
    "local k = KEYS[3] .. ':' .. redis.call('TIME')[1] "                             \
    "local n = redis.call('INCR', k) if n == 1 then redis.call('EXPIRE', k, 2) end " \
    "redis.set_repl(redis.REPL_ALL) "                                                \
    "if n > tonumber(ARGV[1]) then return 0 end end "

// Scores are kept negated: the set's own order (ascending, equal scores by
// name) is then best first with ties by name, and ZADD LT keeps the best.
constexpr const char* kSubmit = PZ_COUNT_FIRST
    "if redis.call('ZADD', KEYS[1], 'LT', 'CH', ARGV[2], ARGV[3]) == 1 then "
    "redis.call('HSET', KEYS[2], ARGV[3], ARGV[4]) end return 1";
// Names and scores only: the dates come from the front-end's own copy, and
// from Redis only for the entries that changed since.
constexpr const char* kRanking =
    PZ_COUNT_FIRST "return redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[2]) - 1, 'WITHSCORES')";
constexpr const char* kCount = PZ_COUNT_FIRST "return 1";
#undef PZ_COUNT_FIRST

std::string text(const redisReply* r) { return r && r->str ? std::string(r->str, r->len) : std::string(); }

}  // namespace

struct RedisScoreStore::Reply {
    std::unique_ptr<redisReply, void (*)(void*)> r{nullptr, freeReplyObject};
};

std::optional<RedisAddress> parseRedisUrl(std::string_view url, std::string& why) {
    constexpr std::string_view kScheme = "redis://";
    if (!url.starts_with(kScheme)) {
        why = "the Redis address must start with redis://";
        return std::nullopt;
    }
    std::string_view rest = url.substr(kScheme.size());
    if (rest.find('@') != std::string_view::npos) {
        why = "user names and passwords in the Redis address are not supported";
        return std::nullopt;
    }
    RedisAddress a;
    const std::size_t slash = rest.find('/');
    std::string_view hostPort = rest.substr(0, slash);
    auto number = [](std::string_view s, int lo, int hi, int& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && ec == std::errc{} && end == s.data() + s.size() && out >= lo && out <= hi;
    };
    if (slash != std::string_view::npos) {
        const std::string_view db = rest.substr(slash + 1);
        if (!db.empty() && !number(db, 0, 1000000, a.db)) {
            why = "the Redis database must be a number";
            return std::nullopt;
        }
    }
    const std::size_t colon = hostPort.rfind(':');
    if (colon != std::string_view::npos && hostPort.find(']', colon) == std::string_view::npos) {
        if (!number(hostPort.substr(colon + 1), 1, 65535, a.port)) {
            why = "the Redis port must be a number from 1 to 65535";
            return std::nullopt;
        }
        hostPort = hostPort.substr(0, colon);
    }
    if (hostPort.size() > 2 && hostPort.front() == '[' && hostPort.back() == ']') {
        hostPort = hostPort.substr(1, hostPort.size() - 2);
    }
    if (hostPort.empty()) {
        why = "the Redis address has no host";
        return std::nullopt;
    }
    a.host = std::string(hostPort);
    return a;
}

RedisScoreStore::RedisScoreStore(RedisAddress address, std::function<void(const std::string&)> log)
    : address_(std::move(address)), log_(std::move(log)) {
    std::string error;
    Context c = connect(error);
    if (!c) throw std::runtime_error(error);
    idle_.push_back(std::move(c));
}

RedisScoreStore::~RedisScoreStore() = default;

RedisScoreStore::Context RedisScoreStore::connect(std::string& error) const {
    const std::string where = "redis://" + address_.host + ":" + std::to_string(address_.port);
    Context c(redisConnectWithTimeout(address_.host.c_str(), address_.port, timeval{0, 500000}), redisFree);
    if (!c || c->err) {
        error = "cannot reach " + where + ": " + (c ? c->errstr : "out of memory");
        return Context(nullptr, redisFree);
    }
    redisSetTimeout(c.get(), timeval{2, 0});
    if (address_.db != 0) {
        Reply r{{static_cast<redisReply*>(redisCommand(c.get(), "SELECT %d", address_.db)), freeReplyObject}};
        if (!r.r || r.r->type == REDIS_REPLY_ERROR) {
            error = where + ": cannot select database " + std::to_string(address_.db) + ": " +
                    (r.r ? text(r.r.get()) : std::string(c->errstr));
            return Context(nullptr, redisFree);
        }
    }
    return c;
}

void RedisScoreStore::markLost(const std::string& error) {
    std::lock_guard lock(mutex_);
    idle_.clear();  // they talked to the same server
    nextAttempt_ = Clock::now() + kRetryEvery;
    if (!lost_) {
        lost_ = true;
        if (log_) log_("redis lost, answering 503 until it is back: " + error);
    }
}

RedisScoreStore::Reply RedisScoreStore::command(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lens;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
    }
    for (int attempt = 0;; ++attempt) {
        Context c(nullptr, redisFree);
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                c = std::move(idle_.back());
                idle_.pop_back();
            } else if (lost_ && Clock::now() < nextAttempt_) {
                throw StoreUnavailable("redis is unreachable");
            }
        }
        const bool pooled = static_cast<bool>(c);
        if (!c) {
            std::string error;
            c = connect(error);
            if (!c) {
                markLost(error);
                throw StoreUnavailable(error);
            }
            std::lock_guard lock(mutex_);
            if (lost_) {
                lost_ = false;
                if (log_) log_("redis reconnected");
            }
        }
        Reply r{{static_cast<redisReply*>(
                     redisCommandArgv(c.get(), static_cast<int>(argv.size()), argv.data(), lens.data())),
                 freeReplyObject}};
        if (!r.r) {
            const std::string error = c->errstr;
            // A pooled connection may have died with an earlier server, and the other pooled ones
            // with it: one more try on a new connection.
            if (pooled && attempt == 0) {
                std::lock_guard lock(mutex_);
                idle_.clear();
                continue;
            }
            markLost(error);
            throw StoreUnavailable("redis: " + error);
        }
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        if (r.r->type == REDIS_REPLY_ERROR) {
            const std::string error = text(r.r.get());
            // Still reading its append-only file after a restart, or similar: it will come back.
            if (error.starts_with("LOADING") || error.starts_with("BUSY") || error.starts_with("TRYAGAIN")) {
                throw StoreUnavailable("redis: " + error);
            }
            throw std::runtime_error("redis: " + error);
        }
        return r;
    }
}

RedisScoreStore::Reply RedisScoreStore::script(const char* body, const std::string& client, long perSecond,
                                               std::vector<std::string> args) {
    std::string sha;
    {
        std::lock_guard lock(mutex_);
        if (auto it = shas_.find(body); it != shas_.end()) sha = it->second;
    }
    if (sha.empty()) {
        sha = text(command({"SCRIPT", "LOAD", body}).r.get());
        std::lock_guard lock(mutex_);
        shas_[body] = sha;
    }
    std::vector<std::string> call = {
        "EVALSHA", sha, "3", kScores, kDates, kRatePrefix + client, std::to_string(std::max(0L, perSecond))};
    call.insert(call.end(), std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
    try {
        return command(call);
    } catch (const std::runtime_error& e) {
        // Not in this server's script cache yet (a new or restarted Redis):
        // sent whole once, which caches it.
        if (!std::string_view(e.what()).starts_with("redis: NOSCRIPT")) throw;
    }
    call[0] = "EVAL";
    call[1] = body;
    return command(call);
}

bool RedisScoreStore::submit(const std::string& client, long perSecond, const std::string& name, std::int64_t score) {
    Reply r = script(kSubmit, client, perSecond, {std::to_string(-score), name, utcNow()});
    return r.r->type == REDIS_REPLY_INTEGER && r.r->integer == 1;
}

void RedisScoreStore::submit(const std::string& name, std::int64_t score) { submit({}, 0, name, score); }

std::vector<ScoreEntry> RedisScoreStore::ranking(std::size_t limit) { return *ranking({}, 0, limit); }

std::optional<std::vector<ScoreEntry>> RedisScoreStore::ranking(const std::string& client, long perSecond,
                                                                std::size_t limit) {
    Reply r = script(kRanking, client, perSecond, {std::to_string(limit)});
    if (r.r->type == REDIS_REPLY_INTEGER) return std::nullopt;  // over the count
    std::vector<ScoreEntry> out;
    if (r.r->type != REDIS_REPLY_ARRAY) throw std::runtime_error("redis: the ranking is not a list");
    for (std::size_t i = 0; i + 1 < r.r->elements; i += 2) {
        ScoreEntry e;
        e.name = text(r.r->element[i]);
        const std::string s = text(r.r->element[i + 1]);
        std::int64_t negated = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), negated);
        if (ec != std::errc{} || end != s.data() + s.size())
            throw std::runtime_error("redis: a score is not an integer");
        e.score = -negated;
        out.push_back(std::move(e));
    }
    addDates(out);
    return out;
}

void RedisScoreStore::addDates(std::vector<ScoreEntry>& entries) {
    // A date is set with the score it belongs to, so a name still at the
    // score it had when its date was read still has that date.
    std::vector<std::size_t> missing;
    {
        std::lock_guard lock(datesMutex_);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto it = dates_.find(entries[i].name);
            if (it != dates_.end() && it->second.first == entries[i].score) {
                entries[i].date = it->second.second;
            } else {
                missing.push_back(i);
            }
        }
    }
    constexpr std::size_t kPerCall = 1000;
    for (std::size_t first = 0; first < missing.size(); first += kPerCall) {
        std::vector<std::string> args = {"HMGET", kDates};
        const std::size_t last = std::min(missing.size(), first + kPerCall);
        for (std::size_t k = first; k < last; ++k) args.push_back(entries[missing[k]].name);
        Reply r = command(args);
        if (r.r->type != REDIS_REPLY_ARRAY || r.r->elements != last - first) {
            throw std::runtime_error("redis: the dates are not a list");
        }
        std::lock_guard lock(datesMutex_);
        // Names long gone from the top would pile up: the copy starts again.
        if (dates_.size() > 2 * entries.size() + kPerCall) dates_.clear();
        for (std::size_t k = first; k < last; ++k) {
            ScoreEntry& e = entries[missing[k]];
            e.date = text(r.r->element[k - first]);
            dates_[e.name] = {e.score, e.date};
        }
    }
}

bool RedisScoreStore::allowRequest(const std::string& client, long perSecond) {
    Reply r = script(kCount, client, std::max(1L, perSecond), {});
    return r.r->type == REDIS_REPLY_INTEGER && r.r->integer == 1;
}

}  // namespace pz
