// The limits as statements on the store. A cell is next due `interval` after the last request
// it let through; a burst of `perMinute` fits because the cell may run that far ahead.
#include "RateLimiter.h"

#include "Log.h"

namespace vornel::server {

bool RateLimiter::allow(const std::string& address, const std::string& key, std::int64_t nowMicros) {
    if (perMinute_ <= 0) return true;
    sweepNowAndThen(nowMicros);
    const std::int64_t interval = 60'000'000 / perMinute_;
    return store_.takeRate(address + '\n' + key, interval, interval * (perMinute_ - 1), nowMicros);
}

std::int64_t RateLimiter::lockDelay(int failures) {
    if (failures < 3) return 0;
    if (failures - 3 >= 20) return kMaxLockMicros;
    return std::min(kMaxLockMicros, std::int64_t{1'000'000} << (failures - 3));
}

bool RateLimiter::locked(const std::string& lockKey, std::int64_t nowMicros) {
    return store_.lockedUntil(lockKey) > nowMicros;
}

void RateLimiter::failed(const std::string& lockKey, std::int64_t nowMicros) {
    sweepNowAndThen(nowMicros);
    int failures = store_.addFailure(lockKey, nowMicros, lockDelay);
    if (lockDelay(failures) > 0) {
        std::string account = lockKey.substr(0, lockKey.find('\n'));
        logLine(LogLevel::Info,
                "SUser.synch: " + account + " locked for " + std::to_string(lockDelay(failures) / 1'000'000) +
                    " s after " + std::to_string(failures) + " failed passwords" +
                    (lockKey.find('\n') == std::string::npos ? "" : " from one installation"));
    }
}

void RateLimiter::succeeded(const std::string& lockKey) {
    store_.clearFailures(lockKey);
}

// Once a minute, whichever request comes first clears what no longer limits anything.
void RateLimiter::sweepNowAndThen(std::int64_t nowMicros) {
    std::int64_t last = lastSweep_.load();
    if (nowMicros - last < 60'000'000 || !lastSweep_.compare_exchange_strong(last, nowMicros)) return;
    store_.sweepLimits(nowMicros);
}

} // namespace vornel::server
