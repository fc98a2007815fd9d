#include "platform/engine/worker.h"

namespace pz {

// The browser build is single-threaded (threads would need a cross-origin isolated page): a
// posted job runs at once, in order, on the caller's thread. Jobs posted from inside a job
// queue behind it, as on a thread.
Worker::Worker() {}

Worker& Worker::engine() {
    static Worker w;
    return w;
}

Worker::~Worker() = default;

void Worker::post(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    if (busy_) return;
    busy_ = true;
    while (!jobs_.empty()) {
        std::function<void()> next = std::move(jobs_.front());
        jobs_.pop_front();
        next();
    }
    busy_ = false;
}

void Worker::wait() {}

void Worker::run() {}

}  // namespace pz
