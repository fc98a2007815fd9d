#pragma once
// Real HTTP peers on loopback for the web client's tests: a cpp-httplib server on a free port,
// a socket that accepts connections and never answers, and a port nobody listens on.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "tests/support/silent_peer.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace pz::test {

class TestServer {
  public:
    httplib::Server http;
    std::atomic<bool> stopping{false};
    std::atomic<int> stalled{0};  // handlers currently holding a reply back

    TestServer() { port_ = http.bind_to_any_port("127.0.0.1"); }
    ~TestServer() { stop(); }

    /// Starts accepting (the socket already listens after the constructor).
    void start() {
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // stop() before the accept loop runs would be lost, so wait for it.
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        stopping = true;
        http.stop();
        if (thread_.joinable()) thread_.join();
    }
    /// Holds a handler until the server stops (a peer that went quiet mid-reply).
    void stall() {
        ++stalled;
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --stalled;
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  private:
    int port_ = -1;
    std::thread thread_;
};

/// A loopback port that was free a moment ago: connecting to it is refused.
inline int closedPort() {
    SilentPeer p;
    int port = p.port();
    p.close();
    return port;
}

}  // namespace pz::test
