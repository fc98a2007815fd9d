#pragma once
// A redis-server of a test's own: a free loopback port, a scratch folder,
// append-only with a sync on every write, stopped with the object. Never a
// shared or system instance.

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lbtest {

// The redis-server on PATH; throws when there is none.
inline std::string redisServerPath() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t colon = dirs.find(':', start);
        const std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / "redis-server";
        if (access(p.c_str(), X_OK) == 0) return p.string();
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    throw std::runtime_error("redis-server is not installed (scripts/setup installs it: run make setup)");
}

inline int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

class RedisProcess {
  public:
    // `dir` holds the config, the append-only files and the log.
    explicit RedisProcess(std::filesystem::path dir) : dir_(std::move(dir)), exe_(redisServerPath()) {
        std::filesystem::create_directories(dir_);
        port_ = freeLoopbackPort();
        std::ofstream(dir_ / "redis.conf") << "bind 127.0.0.1\n"
                                           << "port " << port_ << "\n"
                                           << "dir " << dir_.string() << "\n"
                                           << "appendonly yes\nappendfsync always\nsave \"\"\n"
                                           << "daemonize no\nprotected-mode yes\n"
                                           << "logfile " << (dir_ / "redis.log").string() << "\n";
        start();
    }
    ~RedisProcess() {
        freeze(false);
        stop(SIGTERM);
    }
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    // Starts it (again, on the same port and folder) and waits until it
    // accepts connections.
    void start() {
        const std::string conf = (dir_ / "redis.conf").string();
        std::vector<std::string> args{exe_, conf};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, exe_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + exe_);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (accepts()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw std::runtime_error("redis-server did not come up on port " + std::to_string(port_));
    }

    // SIGKILL to lose it at once, SIGTERM to stop it.
    void stop(int sig) {
        if (pid_ <= 0) return;
        kill(pid_, sig);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // Stops (SIGSTOP) or continues it: a Redis that accepts but never answers.
    void freeze(bool frozen) {
        if (pid_ > 0) kill(pid_, frozen ? SIGSTOP : SIGCONT);
    }

    int port() const { return port_; }
    std::string url(int db = 0) const {
        return "redis://127.0.0.1:" + std::to_string(port_) + "/" + std::to_string(db);
    }

  private:
    bool accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }

    std::filesystem::path dir_;
    std::string exe_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace lbtest
