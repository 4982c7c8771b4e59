#include <gtest/gtest.h>

#include "engine/Clock.h"

namespace {

TEST(Clock, FixedClockAdvancesOnlyWhenTold) {
    engine::Clock::fix(1431648000.25);
    EXPECT_EQ(engine::Clock::now(), 1431648000.25);
    EXPECT_EQ(engine::Clock::nowSeconds(), 1431648000L);
    engine::Clock::advance(86400);
    EXPECT_EQ(engine::Clock::nowSeconds(), 1431648000L + 86400);
    engine::Clock::unfix();
    EXPECT_FALSE(engine::Clock::isFixed());
    EXPECT_GT(engine::Clock::now(), 1.6e9);
}

} // namespace
