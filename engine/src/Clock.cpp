// The time seam: the system clock, or a fixed time that tests set and advance.
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Answers what time it is, from the system clock unless a fixed time is set. One state behind a
// mutex serves all callers, so fixing the time in one place changes it for every reader until it
// is unfixed.
struct FixedTime {
    std::mutex mutex;
    bool fixed = false;
    double seconds = 0.0;
};

FixedTime& fixedTime() {
    static FixedTime state;
    return state;
}

} // namespace

double Clock::now() {
    FixedTime& state = fixedTime();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fixed) return state.seconds;
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::nowSeconds() {
    // Floor, not a bare cast, so times before the epoch round down too: -0.5 gives -1, not 0.
    return static_cast<std::int64_t>(std::floor(now()));
}

void Clock::fix(double seconds) {
    FixedTime& state = fixedTime();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixed = true;
    state.seconds = seconds;
}

void Clock::advance(double seconds) {
    FixedTime& state = fixedTime();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Has no effect while the system clock is in use.
    if (state.fixed) state.seconds += seconds;
}

void Clock::unfix() {
    FixedTime& state = fixedTime();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixed = false;
}

bool Clock::isFixed() {
    FixedTime& state = fixedTime();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.fixed;
}

} // namespace engine
