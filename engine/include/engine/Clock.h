// The time seam. The product reads the system clock; tests fix the time and advance it.
#pragma once

namespace engine {

class Clock {
public:
    // Seconds since the epoch, with fractions.
    static double now();
    // Whole seconds since the epoch, as time(nullptr) would give.
    static long nowSeconds();

    // Fixes the clock at `seconds` until unfixed; advance() moves a fixed clock.
    static void fix(double seconds);
    static void advance(double seconds);
    static void unfix();
    static bool isFixed();
};

} // namespace engine
