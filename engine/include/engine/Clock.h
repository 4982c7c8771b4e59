// The time seam. The product reads the system clock; tests fix the time and advance it.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // Seconds since the epoch, with fractions.
    static double now();
    // Whole seconds since the epoch, as time(nullptr) would give; 64 bits on every processor
    // (a long has 32 on 32-bit ARM, which would end in 2038).
    static std::int64_t nowSeconds();

    // Fixes the clock at `seconds` until unfixed; advance() moves a fixed clock.
    static void fix(double seconds);
    static void advance(double seconds);
    static void unfix();
    static bool isFixed();
};

} // namespace engine
