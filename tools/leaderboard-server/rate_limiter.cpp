#include "rate_limiter.h"

#include <algorithm>
#include <stdexcept>

namespace pz {

namespace {
constexpr std::size_t kPruneAbove = 4096;
}

RateLimiter::RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {
    if (!(rate > 0.0) || !(burst >= 1.0)) {
        throw std::invalid_argument("rate must be above 0 and burst at least 1");
    }
}

bool RateLimiter::allow(const std::string& client, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(client);
    if (it == buckets_.end()) {
        if (buckets_.size() >= kPruneAbove) prune(now);
        it = buckets_.emplace(client, Bucket{burst_, now}).first;
    }
    Bucket& b = it->second;
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    if (elapsed > 0.0) {
        b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

void RateLimiter::prune(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& b = entry.second;
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        return b.tokens + elapsed * rate_ >= burst_;
    });
}

}  // namespace pz
