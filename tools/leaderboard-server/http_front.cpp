#include "http_front.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace pz {

namespace {

using Clock = std::chrono::steady_clock;

int msUntil(Clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 1000000));
}

bool pollFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, ms);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

void addressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                        : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ip.clear();
    port = -1;
    if (rc != 0) return;
    char buf[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
        port = ntohs(a->sin6_port);
    }
    ip = buf;
}

// One connection's bytes. Reads are buffered for the whole connection, so a
// request that arrived in the same packet as the previous one is kept; each
// request has a deadline for all of its reading, and each reply one for all
// of its writing.
class ConnectionStream : public httplib::Stream {
  public:
    ConnectionStream(int fd, std::chrono::milliseconds writeTimeout) : fd_(fd), writeTimeout_(writeTimeout) {
        addressOf(fd, true, remoteIp_, remotePort_);
    }

    void startRequest(Clock::time_point readDeadline) {
        readDeadline_ = readDeadline;
        writeDeadline_.reset();
    }
    bool hasBuffered() const { return off_ < len_; }
    const std::string& remoteIp() const { return remoteIp_; }

    // Past the deadline nothing more is read, however steadily the bytes trickle in.
    bool is_readable() const override {
        if (hasBuffered()) return true;
        return Clock::now() < readDeadline_ && pollFor(fd_, POLLIN, msUntil(readDeadline_));
    }
    bool is_writable() const override { return pollFor(fd_, POLLOUT, msUntil(writeDeadline())); }

    ssize_t read(char* ptr, size_t size) override {
        if (!hasBuffered()) {
            if (!is_readable()) return -1;
            ssize_t n;
            do {
                n = ::recv(fd_, buf_, sizeof buf_, 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            off_ = 0;
            len_ = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(size, len_ - off_);
        std::memcpy(ptr, buf_ + off_, n);
        off_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do {
            n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = remoteIp_;
        port = remotePort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(fd_, false, ip, port); }
    socket_t socket() const override { return fd_; }

  private:
    Clock::time_point writeDeadline() const {
        if (!writeDeadline_) writeDeadline_ = Clock::now() + writeTimeout_;
        return *writeDeadline_;
    }

    int fd_;
    std::chrono::milliseconds writeTimeout_;
    std::string remoteIp_;
    int remotePort_ = -1;
    Clock::time_point readDeadline_{};
    mutable std::optional<Clock::time_point> writeDeadline_;
    char buf_[4096];
    std::size_t off_ = 0;
    std::size_t len_ = 0;
};

// Closes so that the reply already sent is not cut off by a reset: the
// client's remaining bytes are read (briefly) before the close.
void closeGently(int fd) {
    ::shutdown(fd, SHUT_WR);
    const auto until = Clock::now() + std::chrono::milliseconds(200);
    char sink[4096];
    while (pollFor(fd, POLLIN, msUntil(until))) {
        if (::recv(fd, sink, sizeof sink, 0) <= 0) break;
    }
    ::close(fd);
}

constexpr char kTooManyConnections[] =
    "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 21\r\nRetry-After: 1\r\nConnection: close\r\n\r\ntoo many connections\n";

}  // namespace

void WorkerPool::enqueue(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(fn));
    waiting_ = jobs_.size();
    if (idle_ < jobs_.size() + 1 && threads_.size() < max_) threads_.emplace_back([this] { run(); });
    wake_.notify_one();
}

void WorkerPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& t : threads) t.join();
}

void WorkerPool::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // stopping, nothing left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        waiting_ = jobs_.size();
        lock.unlock();
        job();
        lock.lock();
    }
}

bool AddressSlots::enter(const std::string& address) {
    std::lock_guard lock(mutex_);
    std::size_t& n = open_[address];
    if (n >= perAddress_) return false;
    ++n;
    return true;
}

void AddressSlots::leave(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = open_.find(address);
    if (it != open_.end() && --it->second == 0) open_.erase(it);
}

HttpFront::HttpFront(FrontLimits limits) : limits_(limits), slots_(limits.connectionsPerAddress) {
    new_task_queue = [this] {
        auto* pool = new WorkerPool(limits_.maxWorkers);
        pool_ = pool;
        return pool;
    };
}

void HttpFront::widenBacklog(int backlog) { ::listen(svr_sock_, backlog); }

bool HttpFront::waitForRequest(int fd, Clock::time_point until) const {
    // In slices, so that stop() does not wait for idle connections.
    while (is_running()) {
        const int left = msUntil(until);
        if (left <= 0) return false;
        if (pollFor(fd, POLLIN, std::min(left, 100))) return true;
    }
    return false;
}

bool HttpFront::process_and_close_socket(socket_t sock) {
    const int one = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ConnectionStream strm(sock, limits_.writeTimeout);
    if (!slots_.enter(strm.remoteIp())) {
        ::send(sock, kTooManyConnections, sizeof kTooManyConnections - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        closeGently(sock);
        return false;
    }
    bool ok = true;
    auto deadline = Clock::now() + limits_.requestTimeout;
    for (std::size_t served = 0; served < limits_.keepAliveRequests; ++served) {
        if (!strm.hasBuffered() && !waitForRequest(sock, served == 0 ? deadline : Clock::now() + limits_.keepAlive)) {
            break;
        }
        if (served > 0) deadline = Clock::now() + limits_.requestTimeout;
        strm.startRequest(deadline);
        // A connection waiting for a worker gets this one after the reply.
        WorkerPool* pool = pool_.load();
        const bool last = served + 1 == limits_.keepAliveRequests || (pool && pool->waiting() > 0) || !is_running();
        bool closed = false;
        ok = process_request(strm, last, closed, nullptr);
        if (!ok || closed) break;
    }
    slots_.leave(strm.remoteIp());
    closeGently(sock);
    return ok;
}

}  // namespace pz
