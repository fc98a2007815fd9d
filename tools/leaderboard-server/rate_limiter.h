#pragma once
// Per-client token bucket: each client may send `rate` requests a second on
// average, with bursts of up to `burst` requests.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pz {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double rate, double burst);

    // Takes one token from `client`'s bucket; false when it is empty.
    bool allow(const std::string& client, Clock::time_point now);
    bool allow(const std::string& client) { return allow(client, Clock::now()); }

    double rate() const { return rate_; }
    double burst() const { return burst_; }

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };

    // Forgets clients whose bucket has refilled, so the table cannot grow
    // without bound under many distinct addresses.
    void prune(Clock::time_point now);

    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace pz
