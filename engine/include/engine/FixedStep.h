// The game steps in whole ticks of kTick however long the display's frames last: the time of
// each display frame accumulates and every whole tick in it runs, so that a jump, a volley or a
// hit come out the same at 60, 90, 120 or 144 Hz. The scene is drawn once per display frame:
// after its last tick, or as it stands when the frame held none. At exactly 60 Hz every frame
// is one tick, as before.
#pragma once

namespace engine {

class FixedStep {
public:
    static constexpr float kTick = 1.0f / 60.0f;
    // More time than this in one display frame (a hitch, a debugger) is let go: the game slows
    // down rather than running a burst of ticks. A quarter of a second: 15 ticks.
    static constexpr int kMaxTicksPerFrame = 15;
    static constexpr double kMaxFrameTime = kMaxTicksPerFrame * static_cast<double>(kTick);

    // One display frame of `dt` seconds: the outside world's frame begins (what is due at it is
    // delivered at the frame's drain), then the director runs the ticks the accumulated time
    // holds, a fixed clock (Clock::fix) advancing by kTick before each. The ticks run.
    int advance(float dt);
    // Ticks run since the start.
    unsigned long long ticks() const { return _ticks; }
    void reset() {
        _carry = 0.0;
        _ticks = 0;
    }

private:
    double _carry = 0.0;
    unsigned long long _ticks = 0;
};

} // namespace engine
