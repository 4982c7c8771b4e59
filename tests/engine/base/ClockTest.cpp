#include <gtest/gtest.h>

#include "engine/Clock.h"

namespace {

TEST(Clock, FixedClockAdvancesOnlyWhenTold) {
    engine::Clock::fix(1431648000.25);
    EXPECT_EQ(engine::Clock::now(), 1431648000.25);
    EXPECT_EQ(engine::Clock::nowSeconds(), 1431648000L);
    engine::Clock::advance(86400);
    EXPECT_EQ(engine::Clock::nowSeconds(), 1431648000L + 86400);
    // Past 2038, beyond 32 bits: the seconds stay whole on 32-bit processors too.
    engine::Clock::fix(4102444800.5);
    EXPECT_EQ(engine::Clock::nowSeconds(), 4102444800LL);
    engine::Clock::unfix();
    EXPECT_FALSE(engine::Clock::isFixed());
    EXPECT_GT(engine::Clock::now(), 1.6e9);
}

} // namespace
