// Per-address token buckets for the operations that write (account creation, login, scores).
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vornel::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Up to `perMinute` requests per address and key, as a burst or spread out; 0 turns it off.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    bool allow(const std::string& address, const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };

    int perMinute_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
    std::mutex mutex_;
};

} // namespace vornel::server
