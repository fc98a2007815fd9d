#pragma once
// Real HTTP peers on loopback for the leaderboard tests: the game's own leaderboard server
// in-process, a server with a canned ranking reply, a peer that never answers, and the
// frame-pumping helpers that wait for requests over real time.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "tests/support/silent_peer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "leaderboard_server.h"
#include "platform/engine/settings.h"
#include "platform/web/web_client.h"
#include "tests/support/harness.h"

namespace pz::test {

inline const std::string kPrivateCode = "Priv_ate_Code_For_Tests_0123456789abcdefABCD";  // 44
inline const std::string kPublicCode = "0123456789abcdef01234567";                       // 24

/// The leaderboard server on a free loopback port with a fresh database.
class LocalLeaderboard {
  public:
    explicit LocalLeaderboard(const std::string& dir, int port = 0) {
        LeaderboardConfig c;
        c.port = port;
        c.dbPath = dir + "/leaderboard.db";
        c.privateCode = kPrivateCode;
        c.publicCode = kPublicCode;
        c.rate = 10000;
        c.burst = 10000;
        server_ = std::make_unique<LeaderboardServer>(c);
        port_ = server_->start();
    }
    void stop() { server_->stop(); }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    std::unique_ptr<LeaderboardServer> server_;
    int port_ = -1;
};

/// Answers every GET with the body set last, counting the requests.
class CannedServer {
  public:
    CannedServer() {
        http_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            std::lock_guard<std::mutex> l(m_);
            res.set_content(body_, "text/plain");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~CannedServer() {
        http_.stop();
        thread_.join();
    }
    void setBody(std::string b) {
        std::lock_guard<std::mutex> l(m_);
        body_ = std::move(b);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> hits{0};

  private:
    httplib::Server http_;
    std::mutex m_;
    std::string body_;
    std::thread thread_;
    int port_ = -1;
};

/// A loopback port with nobody listening (bound, then released).
inline std::string closedPortBase() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

/// Points the game's leaderboard settings at `base`.
inline void pointLeaderboardAt(const std::string& base) {
    Settings::set("webURL", base + "/lb/");
    Settings::set("privateCode", kPrivateCode);
    Settings::set("publicCode", kPublicCode);
}

/// Web limits short enough that a silent peer is given up within the test.
inline WebSettings shortWebLimits() {
    WebSettings w;
    w.connectTimeoutSec = 2;
    w.totalTimeoutSec = 1.5;
    w.lowSpeedTimeSec = 1;
    return w;
}

/// Runs frames until `done` holds or `realSecs` of real time pass; returns done().
inline bool framesUntil(Harness& h, const std::function<bool()>& done, double realSecs = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSecs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

/// Runs frames until no request is in flight, then one more so waiting routines resume.
inline bool settle(Harness& h, WebClient& web, double realSecs = 5) {
    bool ok = framesUntil(
        h, [&] { return web.activeCount() == 0; }, realSecs);
    h.frames(1);
    return ok;
}

}  // namespace pz::test
