#pragma once
// httplib's server with the connection handling a public service needs:
// a deadline for each whole request, a cap on connections per address,
// TCP_NODELAY, pipelined requests kept, and a worker pool that grows so
// that one worker is always free for a new client.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pz {

struct FrontLimits {
    std::chrono::milliseconds requestTimeout{5000};  // reading one whole request header
    std::chrono::milliseconds writeTimeout{5000};    // writing one whole reply
    std::chrono::milliseconds keepAlive{2000};       // idle time between requests
    std::size_t keepAliveRequests = 100;             // requests on one connection
    std::size_t connectionsPerAddress = 8;
    std::size_t maxWorkers = 256;
};

// Threads are started on demand, so that after each enqueue one more than
// the queued connections is idle, up to `max`.
class WorkerPool : public httplib::TaskQueue {
  public:
    explicit WorkerPool(std::size_t max) : max_(max < 2 ? 2 : max) {}
    ~WorkerPool() override { shutdown(); }
    void enqueue(std::function<void()> fn) override;
    void shutdown() override;
    // Connections accepted but not yet given to a worker.
    std::size_t waiting() const { return waiting_.load(); }

  private:
    void run();

    const std::size_t max_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::atomic<std::size_t> waiting_{0};
};

// Open connections of each client address.
class AddressSlots {
  public:
    explicit AddressSlots(std::size_t perAddress) : perAddress_(perAddress) {}
    bool enter(const std::string& address);
    void leave(const std::string& address);

  private:
    const std::size_t perAddress_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> open_;
};

class HttpFront : public httplib::Server {
  public:
    explicit HttpFront(FrontLimits limits);
    // After binding: a longer queue of connections not yet accepted than
    // httplib's 5, whose overflow would leave clients waiting for a SYN retry.
    void widenBacklog(int backlog);

  private:
    bool process_and_close_socket(socket_t sock) override;
    bool waitForRequest(int fd, std::chrono::steady_clock::time_point until) const;

    FrontLimits limits_;
    AddressSlots slots_;
    std::atomic<WorkerPool*> pool_{nullptr};
};

}  // namespace pz
