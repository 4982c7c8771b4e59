// Display frames into whole ticks.
#include "engine/FixedStep.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/OutsideWorld.h"

namespace engine {

int FixedStep::advance(float dt) {
    OutsideWorld::instance().beginFrame();
    Director* director = Director::getInstance();
    // Compared in the tick's own float value: frames of exactly kTick (or of half of it, twice)
    // leave nothing over, so no drift builds up.
    constexpr double tick = kTick;
    _carry += std::clamp(static_cast<double>(dt), 0.0, kMaxFrameTime);
    int count = 0;
    while (_carry >= tick) {
        _carry -= tick;
        ++count;
    }
    if (count == 0) {
        director->drawOnly();
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // A fixed clock follows the ticks, not the display: the game reads the same time at every
        // refresh rate.
        Clock::advance(kTick);
        director->mainLoop(kTick, i + 1 == count);
    }
    _ticks += static_cast<unsigned long long>(count);
    return count;
}

} // namespace engine
