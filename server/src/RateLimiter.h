// The limits on the operations that write (account creation, login, scores), kept in the store
// so that every process on it counts alike: four processes on one database give an address the
// same limit as one.
#pragma once

#include "Store.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace vornel::server {

class RateLimiter {
public:
    // Up to `perMinute` requests per address and key, as a burst or spread out; 0 turns it off.
    RateLimiter(Store& store, int perMinute) : store_(store), perMinute_(perMinute) {}

    bool allow(const std::string& address, const std::string& key, std::int64_t nowMicros);

    // Failed passwords lock an account for a while, from any address: the third failure for
    // 1 s, each further one twice as long, at most kMaxLockMicros. `lockKey` is the account, or
    // the account and one of its installations (see Gateway::synch).
    static constexpr std::int64_t kMaxLockMicros = 300'000'000;
    static std::int64_t lockDelay(int failures);
    bool locked(const std::string& lockKey, std::int64_t nowMicros);
    void failed(const std::string& lockKey, std::int64_t nowMicros);
    void succeeded(const std::string& lockKey);

private:
    void sweepNowAndThen(std::int64_t nowMicros);

    Store& store_;
    int perMinute_;
    std::atomic<std::int64_t> lastSweep_{0};
};

} // namespace vornel::server
