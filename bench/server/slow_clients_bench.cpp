// The leaderboard server under four thousand slow clients: 4,000 connections,
// each from its own loopback address, that send a request header a byte a
// second and never finish it (reopened whenever the server cuts one off),
// held while a probe asks /health every 100 ms from another address and 200
// normal keep-alive clients add scores and read the ranking; then the same
// without the slow connections. On SQLite, then on Redis (append-only, a
// sync on every write). Prints the /health latencies (the target, with the
// slow connections: p99 within 100 ms), the normal clients' requests/s and
// p99, and the server's CPU time per request served, read from /proc for the
// server process alone.
//
//   bench_server_slow_clients [SERVER_EXECUTABLE]
// runs the given leaderboard-server (default: the one built beside this), so
// an older build can be measured the same way. PZ_BENCH_SERVER_SECONDS
// shortens the hold (default 20 s). Exits 1 when the target is missed.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "redis_process.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kPrivate = "Bench_private_code_0123456789abcdef01234567";
constexpr const char* kPublic = "0123456789abcdef01234567";
// PZ_BENCH_SLOW_CLIENTS changes it.
constexpr int kDefaultSlow = 4000;
constexpr int kClients = 200;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A TCP connection to 127.0.0.1:port from a given loopback address; -1 when
// it could not be made within a second.
int connectFrom(const std::string& from, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    const timeval oneSecond{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &oneSecond, sizeof oneSecond);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A keep-alive client: GET and wait for the whole reply.
class Client {
  public:
    Client(std::string from, int port) : from_(std::move(from)), port_(port) {}
    ~Client() { drop(); }

    std::optional<int> get(const std::string& path, int timeoutMs) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool fresh = fd_ < 0;
            if (fresh && (fd_ = connectFrom(from_, port_)) < 0) return std::nullopt;
            const std::string req = "GET " + path + " HTTP/1.1\r\nHost: bench\r\n\r\n";
            if (::send(fd_, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size())) {
                if (auto status = readReply(timeoutMs)) return status;
            }
            drop();
            if (fresh) return std::nullopt;  // a kept-alive connection may have been closed: once more
        }
        return std::nullopt;
    }

  private:
    void drop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        buf_.clear();
    }

    std::optional<int> readReply(int timeoutMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::size_t end;
        std::size_t length = 0;
        while (true) {
            end = buf_.find("\r\n\r\n");
            if (end != std::string::npos) {
                const auto at = buf_.find("Content-Length: ");
                length = at < end ? std::stoul(buf_.substr(at + 16)) : 0;
                if (buf_.size() >= end + 4 + length) break;
            }
            const int left =
                static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count());
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) return std::nullopt;
            char tmp[8192];
            const ssize_t n = ::recv(fd_, tmp, sizeof tmp, 0);
            if (n <= 0) return std::nullopt;
            buf_.append(tmp, static_cast<std::size_t>(n));
        }
        const std::string head = buf_.substr(0, end);
        buf_.erase(0, end + 4 + length);
        if (head.find("Connection: close") != std::string::npos) drop();
        return std::atoi(head.c_str() + 9);
    }

    std::string from_;
    int port_;
    int fd_ = -1;
    std::string buf_;
};

// The server under test, as its own process, so that its CPU time is its own.
class ServerProcess {
  public:
    ServerProcess(const std::string& exe, const std::vector<std::string>& storeArgs) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{exe,       "--port",        "0",    "--rate", "1000000", "--burst",
                                      "1000000", "--connections", "16384"};
        args.insert(args.end(), storeArgs.begin(), storeArgs.end());
        std::vector<std::string> env{std::string("PZ_LB_PRIVATE_CODE=") + kPrivate,
                                     std::string("PZ_LB_PUBLIC_CODE=") + kPublic, "PATH=/usr/bin:/bin"};
        auto ptrs = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (auto& s : v) p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        auto argp = ptrs(args);
        auto envp = ptrs(env);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + exe + ": " + std::strerror(rc));
        }
        // "listening on http://127.0.0.1:PORT"
        std::string line;
        char c;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0 && ::read(out[0], &c, 1) == 1) {
            line.push_back(c);
        }
        ::close(out[0]);
        const auto colon = line.rfind(':');
        port_ = colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
        if (port_ <= 0) throw std::runtime_error(exe + " did not say where it listens: " + line);
    }
    ~ServerProcess() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    int port() const { return port_; }

    // User and system CPU seconds so far.
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string f;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> f; ++i) {
            if (i == 14 || i == 15) ticks += std::stod(f);  // utime, stime
        }
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // "VmRSS" or "Threads" from /proc/PID/status.
    std::string status(const std::string& key) const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(key + ":", 0) == 0) {
                const auto v = line.find_first_not_of(" \t", key.size() + 1);
                return v == std::string::npos ? "" : line.substr(v);
            }
        }
        return "?";
    }

  private:
    pid_t pid_ = -1;
    int port_ = -1;
};

struct Figures {
    std::vector<double> healthMs;  // a failed probe counts as its time-out
    int healthFailed = 0;
    std::uint64_t requests = 0, failed = 0;
    std::vector<double> latencyMs;
    std::uint64_t slowReopened = 0;
    int slowHeldAtEnd = 0;
    double cpuSeconds = 0;
    std::string rss, threads;
};

std::string slowAddress(int i) { return "127.10." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1); }
std::string clientAddress(int i) { return "127.12." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1); }

Figures hold(ServerProcess& server, double seconds, int slowCount) {
    Figures fig;
    const int port = server.port();
    std::atomic<bool> done{false};

    // The slow connections: a request line at once, then a header a byte a
    // second that never ends. One in ten gets its byte every 100 ms.
    std::vector<int> slow(static_cast<std::size_t>(slowCount), -1);
    auto open = [&](int i) {
        slow[i] = connectFrom(slowAddress(i), port);
        if (slow[i] >= 0) {
            const char start[] = "GET /health HTTP/1.1\r\nHost: bench\r\nX-Wait: ";
            ::send(slow[i], start, sizeof start - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    };
    for (int i = 0; i < slowCount; ++i) open(i);
    std::thread trickle([&] {
        for (int round = 0; !done; ++round) {
            std::vector<pollfd> polls;
            for (int i = 0; i < slowCount; ++i) polls.push_back({slow[i], POLLIN | POLLRDHUP, 0});
            ::poll(polls.data(), polls.size(), 0);
            for (int i = 0; i < slowCount; ++i) {
                // Cut off, or answered (a time-out reply): start another.
                bool cut = slow[i] < 0 || polls[i].revents != 0;
                if (!cut && i % 10 == round % 10) {
                    cut = ::send(slow[i], "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1;
                }
                if (cut) {
                    if (slow[i] >= 0) ::close(slow[i]);
                    open(i);
                    ++fig.slowReopened;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
    });
    std::this_thread::sleep_for(500ms);  // all are open and waiting before the clock starts

    const double cpu0 = server.cpuSeconds();
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::thread probe([&] {
        while (Clock::now() < until) {
            const auto t0 = Clock::now();
            Client c("127.11.0.1", port);
            const auto status = c.get("/health", 5000);
            fig.healthMs.push_back(msSince(t0));
            if (!status || *status != 200) ++fig.healthFailed;
            std::this_thread::sleep_until(t0 + 100ms);
        }
    });
    std::mutex m;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            Client conn(clientAddress(i), port);
            const std::string name = "slowbench" + std::to_string(i);
            std::vector<double> lat;
            std::uint64_t failed = 0;
            for (std::int64_t n = 1; Clock::now() < until; ++n) {
                const std::string path =
                    n % 10 == 0 ? std::string("/lb/") + kPublic + "/pipe/"
                                : std::string("/lb/") + kPrivate + "/add/" + name + "/" + std::to_string(n);
                const auto t0 = Clock::now();
                const auto status = conn.get(path, 5000);
                lat.push_back(msSince(t0));
                if (!status || *status != 200) {
                    ++failed;
                    if (!status) std::this_thread::sleep_for(10ms);
                }
            }
            std::lock_guard lock(m);
            fig.failed += failed;
            fig.requests += lat.size();
            fig.latencyMs.insert(fig.latencyMs.end(), lat.begin(), lat.end());
        });
    }
    for (auto& t : clients) t.join();
    probe.join();
    fig.cpuSeconds = server.cpuSeconds() - cpu0;
    fig.rss = server.status("VmRSS");
    fig.threads = server.status("Threads");
    done = true;
    trickle.join();
    for (int fd : slow) {
        if (fd >= 0) {
            ++fig.slowHeldAtEnd;
            ::close(fd);
        }
    }
    return fig;
}

bool report(const std::string& label, const Figures& f, double seconds) {
    const double p99 = percentile(f.healthMs, 0.99);
    const std::uint64_t served = f.requests - f.failed + f.healthMs.size() - static_cast<std::size_t>(f.healthFailed);
    char cpu[32] = "   n/a";
    if (served > 0) std::snprintf(cpu, sizeof cpu, "%6.1f", f.cpuSeconds * 1e6 / static_cast<double>(served));
    std::printf(
        "%-14s /health p50 %7.2f ms  p99 %8.2f ms  max %8.2f ms  (%zu asked, %d failed)  |  %d clients %7.0f req/s  "
        "p99 %8.2f ms  failed %llu  |  server CPU %s us/request (%llu served)  RSS %s  threads %s  |  slow "
        "connections %d open, %llu reopened\n",
        label.c_str(), percentile(f.healthMs, 0.50), p99, percentile(f.healthMs, 1.0), f.healthMs.size(),
        f.healthFailed, kClients, static_cast<double>(f.requests) / seconds, percentile(f.latencyMs, 0.99),
        static_cast<unsigned long long>(f.failed), cpu, static_cast<unsigned long long>(served), f.rss.c_str(),
        f.threads.c_str(), f.slowHeldAtEnd, static_cast<unsigned long long>(f.slowReopened));
    std::fflush(stdout);
    return p99 <= 100.0 && f.healthFailed == 0;
}

// With the slow connections (the target applies), then without them: the
// normal clients' own figures and the server's CPU time per request.
bool runStore(int slow, const std::string& store, const std::string& exe, const std::vector<std::string>& storeArgs,
              double seconds) {
    ServerProcess server(exe, storeArgs);
    const bool ok = report(store + ", slow", hold(server, seconds, slow), seconds);
    report(store + ", no slow", hold(server, seconds, 0), seconds);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::string exe = argc > 1 ? argv[1] : PZ_LEADERBOARD_SERVER_EXE;
    double seconds = 20.0;
    if (const char* s = std::getenv("PZ_BENCH_SERVER_SECONDS")) seconds = std::max(1.0, std::atof(s));
    int slow = kDefaultSlow;
    if (const char* s = std::getenv("PZ_BENCH_SLOW_CLIENTS")) slow = std::clamp(std::atoi(s), 0, 60000);
    // A descriptor a connection, on both sides; the server inherits the limit.
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);

    std::string tmpl = (std::filesystem::temp_directory_path() / "pz-bench-slow-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const std::filesystem::path dir = tmpl;
    std::printf("%s\n%d slow connections (one address each), /health every 100 ms, %d normal clients, %.0f s\n",
                exe.c_str(), slow, kClients, seconds);
    bool ok = true;
    try {
        ok = runStore(slow, "sqlite", exe, {"--db", (dir / "scores.db").string()}, seconds) && ok;
        lbtest::RedisProcess redis(dir / "redis");
        ok = runStore(slow, "redis", exe, {"--redis", redis.url()}, seconds) && ok;
    } catch (const std::exception& e) {
        std::printf("slow-client run: %s\n", e.what());
        ok = false;
    }
    std::filesystem::remove_all(dir);
    std::printf("target /health p99 <= 100 ms, none failed: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
