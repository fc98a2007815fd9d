// Load on the leaderboard server over loopback: 200 keep-alive clients, each
// from its own loopback address, adding scores and reading the ranking in
// turn for a fixed time while 50 slow connections hold their requests open and a probe
// asks /health every 100 ms. Prints requests/s, latency percentiles, the
// slowest /health answer, and how many acknowledged scores are missing from
// the store afterwards (must be 0): on SQLite, then on Redis (append-only,
// a sync on every write) with one and with two front-ends. For scale, the
// same mix asked of that Redis directly (an EVAL of ZADD, an EVAL of
// ZREVRANGE) by 200 connections.
// PZ_BENCH_SERVER_SECONDS shortens each run.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <hiredis/hiredis.h>

#include "leaderboard_server.h"
#include "redis_process.h"
#include "redis_score_store.h"
#include "sqlite_score_store.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kPrivate = "Bench_private_code_0123456789abcdef01234567";
constexpr const char* kPublic = "0123456789abcdef01234567";
constexpr int kClients = 200;
constexpr int kSlow = 50;

// A keep-alive HTTP/1.1 connection from a given loopback address.
class Conn {
  public:
    Conn(std::string from, int port) : from_(std::move(from)), port_(port) {}
    ~Conn() { drop(); }

    // The status of GET `path`, or nullopt when the connection failed.
    std::optional<int> get(const std::string& path) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (fd_ < 0 && !open()) return std::nullopt;
            const std::string req = "GET " + path + " HTTP/1.1\r\nHost: bench\r\n\r\n";
            if (::send(fd_, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
                drop();
                continue;
            }
            if (auto status = readReply()) return status;
            drop();
            if (fresh_) return std::nullopt;  // a new connection failed too
        }
        return std::nullopt;
    }

    bool open() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from_.c_str(), &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port_));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
            drop();
            return false;
        }
        fresh_ = true;
        buf_.clear();
        return true;
    }

    void drop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }

  private:
    bool fill() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        char tmp[8192];
        const ssize_t n = ::recv(fd_, tmp, sizeof tmp, 0);
        if (n <= 0) return false;
        buf_.append(tmp, static_cast<std::size_t>(n));
        return true;
    }

    std::optional<int> readReply() {
        std::size_t end;
        while ((end = buf_.find("\r\n\r\n")) == std::string::npos) {
            if (!fill()) return std::nullopt;
        }
        const std::string head = buf_.substr(0, end);
        std::size_t length = 0;
        if (auto at = head.find("Content-Length: "); at != std::string::npos) length = std::stoul(head.substr(at + 16));
        while (buf_.size() < end + 4 + length) {
            if (!fill()) return std::nullopt;
        }
        buf_.erase(0, end + 4 + length);
        fresh_ = false;
        if (head.find("Connection: close") != std::string::npos) drop();
        return std::atoi(head.c_str() + 9);
    }

    std::string from_;
    int port_;
    int fd_ = -1;
    bool fresh_ = false;
    std::string buf_;
};

std::string clientAddress(int i) { return "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1); }

struct Result {
    std::uint64_t requests = 0;
    std::uint64_t failed = 0;
    std::vector<double> latencyMs;
    double slowestHealthMs = 0;
    int healthMisses = 0;
    std::size_t lost = 0;
};

// Runs the load against the fronts (clients spread over them) for `seconds`;
// `stored` reads back every stored score afterwards.
Result runLoad(const std::vector<int>& ports, double seconds,
               const std::function<std::map<std::string, std::int64_t>()>& stored) {
    Result result;
    std::atomic<bool> done{false};

    std::vector<std::unique_ptr<Conn>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<Conn>("127.2.0." + std::to_string(i + 1), ports[i % ports.size()]));
        if (slow.back()->open()) ::send(slow.back()->fd(), "G", 1, MSG_NOSIGNAL);
    }
    std::thread trickle([&] {
        while (!done) {
            for (auto& c : slow) {
                // Reopened when the server cuts it off, so 50 are always open.
                if (c->fd() < 0 || ::send(c->fd(), "E", 1, MSG_NOSIGNAL) != 1) {
                    c->drop();
                    if (c->open()) ::send(c->fd(), "G", 1, MSG_NOSIGNAL);
                }
            }
            std::this_thread::sleep_for(200ms);
        }
    });

    std::thread probe([&] {
        std::size_t k = 0;
        while (!done) {
            Conn c("127.3.0.1", ports[k++ % ports.size()]);
            const auto t0 = Clock::now();
            const auto status = c.get("/health");
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            result.slowestHealthMs = std::max(result.slowestHealthMs, ms);
            if (!status || *status != 200 || ms > 1000.0) ++result.healthMisses;
            std::this_thread::sleep_for(100ms);
        }
    });

    std::mutex m;
    std::map<std::string, std::int64_t> acknowledged;
    std::vector<std::thread> clients;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            Conn conn(clientAddress(i), ports[i % ports.size()]);
            const std::string name = "bench" + std::to_string(i);
            std::int64_t best = -1;
            std::vector<double> lat;
            std::uint64_t failed = 0;
            for (std::int64_t n = 1; Clock::now() < until; ++n) {
                const std::string path =
                    n % 2 == 0 ? std::string("/lb/") + kPublic + "/pipe/"
                               : std::string("/lb/") + kPrivate + "/add/" + name + "/" + std::to_string(n);
                const auto t0 = Clock::now();
                const auto status = conn.get(path);
                lat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!status || *status != 200) {
                    ++failed;
                    if (!status) std::this_thread::sleep_for(10ms);
                } else if (n % 2 != 0) {
                    best = n;
                }
            }
            std::lock_guard lock(m);
            if (best >= 0) acknowledged[name] = best;
            result.failed += failed;
            result.requests += lat.size();
            result.latencyMs.insert(result.latencyMs.end(), lat.begin(), lat.end());
        });
    }
    for (auto& t : clients) t.join();
    done = true;
    probe.join();
    trickle.join();

    const auto have = stored();
    for (const auto& [name, score] : acknowledged) {
        auto it = have.find(name);
        if (it == have.end() || it->second < score) ++result.lost;
    }
    return result;
}

void print(const char* label, const Result& r, double seconds) {
    std::vector<double> lat = r.latencyMs;
    std::sort(lat.begin(), lat.end());
    auto pct = [&](double p) { return lat.empty() ? 0.0 : lat[std::min(lat.size() - 1, std::size_t(p * lat.size()))]; };
    std::printf(
        "%-28s %9.0f req/s  p50 %6.2f ms  p99 %7.2f ms  failed %llu  /health slowest %6.1f ms (%d over 1 s)  "
        "acknowledged scores lost %zu\n",
        label, r.requests / seconds, pct(0.50), pct(0.99), static_cast<unsigned long long>(r.failed), r.slowestHealthMs,
        r.healthMisses, r.lost);
    std::fflush(stdout);
}

// One client asking again and again on one keep-alive connection: what a
// reply costs when nothing waits for an acknowledgement (TCP_NODELAY).
void keepAliveFigure(int port) {
    Conn conn("127.4.0.1", port);
    constexpr int kRequests = 2000;
    const auto t0 = Clock::now();
    int ok = 0;
    for (int i = 0; i < kRequests; ++i) ok += conn.get("/health") == 200;
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("%-28s %9.0f req/s  (%d of %d answered)\n", "keep-alive, one connection", kRequests / s, ok, kRequests);
    std::fflush(stdout);
}

// The same mix asked of Redis itself by as many connections, one EVAL a
// request: what the front-ends are measured against.
void rawRedisFigure(int port, double seconds) {
    constexpr const char* kAdd = "return redis.call('ZADD', KEYS[1], ARGV[1], ARGV[2])";
    constexpr const char* kTop = "return redis.call('ZREVRANGE', KEYS[1], 0, 99, 'WITHSCORES')";
    std::atomic<std::uint64_t> total{0}, failed{0};
    std::mutex m;
    std::vector<double> all;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            redisContext* c = redisConnect("127.0.0.1", port);
            if (!c || c->err) {
                ++failed;
                if (c) redisFree(c);
                return;
            }
            const std::string name = "raw" + std::to_string(i);
            std::vector<double> lat;
            for (std::int64_t n = 1; Clock::now() < until; ++n) {
                const auto t0 = Clock::now();
                auto* r = static_cast<redisReply*>(n % 2 == 0 ? redisCommand(c, "EVAL %s 1 pz:raw %s", kTop, "x")
                                                              : redisCommand(c, "EVAL %s 1 pz:raw %lld %s", kAdd,
                                                                             static_cast<long long>(n), name.c_str()));
                lat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!r || r->type == REDIS_REPLY_ERROR) ++failed;
                if (r) freeReplyObject(r);
                if (!r) break;
            }
            redisFree(c);
            total += lat.size();
            std::lock_guard lock(m);
            all.insert(all.end(), lat.begin(), lat.end());
        });
    }
    for (auto& t : clients) t.join();
    std::sort(all.begin(), all.end());
    const double p50 = all.empty() ? 0.0 : all[all.size() / 2];
    std::printf("%-28s %9.0f req/s  p50 %6.2f ms  failed %llu\n", "redis itself, EVAL", total / seconds, p50,
                static_cast<unsigned long long>(failed.load()));
    std::fflush(stdout);
}

pz::LeaderboardConfig benchConfig() {
    pz::LeaderboardConfig c;
    c.privateCode = kPrivate;
    c.publicCode = kPublic;
    // Each client has an address of its own; the limit is set out of the way
    // so that the figures are the server's, not the limiter's.
    c.rate = 1e6;
    c.burst = 1e6;
    c.log = [](std::string_view) {};
    return c;
}

}  // namespace

int main() {
    double seconds = 20.0;
    if (const char* s = std::getenv("PZ_BENCH_SERVER_SECONDS")) seconds = std::max(1.0, std::atof(s));
    std::string tmpl = (std::filesystem::temp_directory_path() / "pz-bench-server-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const std::filesystem::path dir = tmpl;
    int rc = 0;
    std::printf("%d clients (one address each), %d slow connections, %.0f s a run\n", kClients, kSlow, seconds);

    {
        pz::LeaderboardConfig c = benchConfig();
        c.dbPath = (dir / "scores.db").string();
        auto server = std::make_unique<pz::LeaderboardServer>(c);
        const int port = server->start();
        keepAliveFigure(port);
        const Result r = runLoad({port}, seconds, [&] {
            server.reset();
            std::map<std::string, std::int64_t> out;
            pz::SqliteScoreStore store(c.dbPath);
            for (const auto& e : store.ranking(1000000)) out[e.name] = e.score;
            return out;
        });
        print("sqlite, one front-end", r, seconds);
        rc |= (r.lost != 0 || r.healthMisses != 0) ? 1 : 0;
    }

    try {
        lbtest::RedisProcess redis(dir / "redis");
        rawRedisFigure(redis.port(), seconds);
        for (int fronts : {1, 2}) {
            std::vector<std::unique_ptr<pz::LeaderboardServer>> servers;
            std::vector<int> ports;
            pz::LeaderboardConfig c = benchConfig();
            c.redisUrl = redis.url(fronts);  // a fresh database for each run
            for (int i = 0; i < fronts; ++i) {
                servers.push_back(std::make_unique<pz::LeaderboardServer>(c));
                ports.push_back(servers.back()->start());
            }
            const Result r = runLoad(ports, seconds, [&] {
                servers.clear();
                std::map<std::string, std::int64_t> out;
                std::string why;
                pz::RedisScoreStore store(*pz::parseRedisUrl(c.redisUrl, why), {});
                for (const auto& e : store.ranking(1000000)) out[e.name] = e.score;
                return out;
            });
            print(fronts == 1 ? "redis, one front-end" : "redis, two front-ends", r, seconds);
            rc |= (r.lost != 0 || r.healthMisses != 0) ? 1 : 0;
        }
    } catch (const std::exception& e) {
        std::printf("redis runs: %s\n", e.what());
        rc = 1;
    }

    std::filesystem::remove_all(dir);
    return rc;
}
