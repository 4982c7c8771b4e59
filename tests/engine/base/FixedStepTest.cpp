// The fixed step: whole ticks of 1/60 s at any display rate, with no drift, a fixed clock that
// follows the ticks, and a hitch that runs a quarter of a second of ticks at most.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FixedStep.h"

namespace {

using engine::FixedStep;

TEST(FixedStep, EveryDisplayRateRunsWholeTicksWithoutDrift) {
    engine::testing::EngineHarness harness;
    const struct {
        int hertz;
        int seconds;
        unsigned long long ticks; // 60 a second
    } rates[] = {{60, 60, 3600}, {120, 60, 3600}, {30, 60, 3600}, {144, 60, 3600}, {90, 60, 3600}};
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.hertz);
        FixedStep step;
        const unsigned long long drawnBefore = harness.director()->getTotalFrames();
        const float dt = 1.0f / static_cast<float>(rate.hertz);
        int mostInAFrame = 0;
        for (int frame = 0; frame < rate.hertz * rate.seconds; ++frame)
            mostInAFrame = std::max(mostInAFrame, step.advance(dt));
        // A display frame's float time is not a tick's exact fraction: at most one tick either way.
        EXPECT_NEAR(static_cast<double>(step.ticks()), static_cast<double>(rate.ticks), 1.0);
        EXPECT_EQ(harness.director()->getTotalFrames() - drawnBefore, step.ticks());
        EXPECT_EQ(mostInAFrame, (60 + rate.hertz - 1) / rate.hertz);
    }
    // At 60 and 120 Hz the frames hold whole ticks exactly.
    FixedStep at60, at120;
    for (int frame = 0; frame < 60 * 600; ++frame) at60.advance(FixedStep::kTick);
    for (int frame = 0; frame < 120 * 600; ++frame) at120.advance(FixedStep::kTick / 2.0f);
    EXPECT_EQ(at60.ticks(), 36000u);
    EXPECT_EQ(at120.ticks(), 36000u);
}

TEST(FixedStep, AFixedClockFollowsTheTicksAndAHitchIsCut) {
    engine::testing::EngineHarness harness;
    engine::Clock::fix(1000.0);
    FixedStep step;
    EXPECT_EQ(step.advance(FixedStep::kTick / 2.0f), 0);
    EXPECT_EQ(engine::Clock::now(), 1000.0) << "no tick, no time";
    EXPECT_EQ(step.advance(FixedStep::kTick / 2.0f), 1);
    EXPECT_EQ(engine::Clock::now(), 1000.0 + FixedStep::kTick);
    EXPECT_EQ(step.advance(3.0f), 15) << "a hitch of 3 s runs a quarter of a second";
    engine::Clock::unfix();
}

} // namespace
