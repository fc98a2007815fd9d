#pragma once
// The engine's own background thread, for slow file work that must not hold up a frame (the
// save file's last good copy). Jobs run one at a time in the order posted. Game components never
// see it: a platform service posts plain jobs and hands the results back on the main loop.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pz {

class Worker {
  public:
    Worker();
    /// The engine's own worker, shared by the platform services (started at first use).
    static Worker& engine();
    /// Finishes the jobs already posted, then stops.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(std::function<void()> job);
    /// Blocks until every job posted so far has run.
    void wait();

  private:
    void run();
    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace pz
