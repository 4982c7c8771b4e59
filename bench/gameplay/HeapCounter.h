// Every allocation through new in the gameplay benchmarks is counted, so that the heap's peak
// over one stretch of play can be read in isolation: set peakBytes to liveBytes at its start.
#pragma once

#include <atomic>

namespace heap_counter {

extern std::atomic<long long> liveBytes;
extern std::atomic<long long> peakBytes;

// Starts a new peak from what is live now; returns that baseline.
inline long long startPeak() {
    const long long baseline = liveBytes.load();
    peakBytes = baseline;
    return baseline;
}

// The peak since startPeak, in kB above its baseline.
inline double peakKiloBytesAbove(long long baseline) {
    return static_cast<double>(peakBytes.load() - baseline) / 1024.0;
}

} // namespace heap_counter
