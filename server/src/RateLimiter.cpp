// Buckets refill continuously; full ones are forgotten once a minute so the map stays small.
#include "RateLimiter.h"

#include <algorithm>

namespace vornel::server {

// Keeps a token bucket for each address and key; a call adds the tokens earned since the bucket's
// last use, then takes one or is refused. One mutex guards the buckets and the sweep time, and the
// sweep runs inside an ordinary call.
bool RateLimiter::allow(const std::string& address, const std::string& key, Clock::time_point now) {
    if (perMinute_ <= 0) return true;
    const double capacity = perMinute_;
    const double perSecond = perMinute_ / 60.0;
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > std::chrono::minutes(1)) {
        std::erase_if(buckets_, [&](const auto& entry) {
            double seconds = std::chrono::duration<double>(now - entry.second.last).count();
            // Dropping a full bucket changes nothing, since a new one also starts full.
            return entry.second.tokens + seconds * perSecond >= capacity;
        });
        lastSweep_ = now;
    }
    auto [it, fresh] = buckets_.try_emplace(address + '\n' + key, Bucket{capacity, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        double seconds = std::chrono::duration<double>(now - bucket.last).count();
        // At 60 a minute one token returns per second, so a bucket at 0.25 allows the next request
        // after 0.75 s.
        bucket.tokens = std::min(capacity, bucket.tokens + seconds * perSecond);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

} // namespace vornel::server
