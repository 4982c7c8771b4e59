// Masked integers: exact round trips under every mask, fresh masks per change, range limits.
#include "persistence/NumberEncrypt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/Log.h"

namespace {

// Masks come from lrand48, whose state the whole process shares, so seeding twice with the same
// number replays the draws the constructor makes. Drawing the offset before the multiplier in the
// class would break these expectations.
TEST(NumberEncrypt, FollowsTheSharedGeneratorMultiplierFirst) {
    srand48(77);
    const int multiplier = static_cast<int>(lrand48() % 4) + 1;
    // The remainder 0 to 9 becomes -20 to -11, so an offset is never zero. The multiplier above
    // runs from 1 to 4.
    const int offset = static_cast<int>(lrand48() % 10) - 20;
    srand48(77);
    NumberEncrypt n;
    EXPECT_EQ(n.getMultiplier(), multiplier);
    EXPECT_EQ(n.getOffset(), offset);
    EXPECT_EQ(n.getStored(), offset) << "a new object holds 0";
    EXPECT_EQ(n.getNumber(), 0);
}

TEST(NumberEncrypt, RoundTripsWithFreshMasksAndNeverStoresThePlainValue) {
    srand48(1);
    NumberEncrypt n;
    n = 1234;
    std::set<std::pair<int, int>> masks;
    for (int i = 0; i < 1000; ++i) {
        // Adding 0 keeps the value but still counts as a change, so each pass draws a new mask.
        n += 0;
        ASSERT_EQ(n.getNumber(), 1234);
        ASSERT_GE(n.getMultiplier(), 1);
        ASSERT_LE(n.getMultiplier(), 4);
        ASSERT_GE(n.getOffset(), -20);
        ASSERT_LE(n.getOffset(), -11);
        masks.insert({n.getMultiplier(), n.getOffset()});
    }
    // Four multipliers times ten offsets make 40 pairs. The fixed seed makes the outcome
    // repeatable.
    EXPECT_EQ(masks.size(), 40u) << "every multiplier and offset turns up";

    // With a mask of the form value * multiplier + offset, 20 could be stored as itself: 20 * 2 -
    // 20 = 20. From 21 upwards no pair in the ranges above can do that.
    for (int value = 21; value < 3000; value += 7) {
        n.setNumber(value);
        ASSERT_NE(n.getStored(), value);
        ASSERT_EQ(n.getNumber(), value);
    }
}

TEST(NumberEncrypt, ArithmeticUnmasksComputesAndMasksAgain) {
    NumberEncrypt n;
    // The steps share one object and each starts from the previous result, so their order matters.
    // Division truncates towards zero: 15 / 2 gives 7, and -7 / 2 gives -3, not -4.
    const struct Step {
        void (*apply)(NumberEncrypt&);
        int expected;
    } steps[] = {
        {[](NumberEncrypt& x) { x = 10; }, 10},    {[](NumberEncrypt& x) { x.add(5); }, 15},
        {[](NumberEncrypt& x) { x.sub(20); }, -5}, {[](NumberEncrypt& x) { x.mul(-3); }, 15},
        {[](NumberEncrypt& x) { x.div(2); }, 7},   {[](NumberEncrypt& x) { x = -7; }, -7},
        {[](NumberEncrypt& x) { x.div(2); }, -3},  {[](NumberEncrypt& x) { ++x; }, -2},
        {[](NumberEncrypt& x) { --x; }, -3},       {[](NumberEncrypt& x) { x -= 4; }, -7},
        {[](NumberEncrypt& x) { x += 100; }, 93},
    };
    for (const Step& s : steps) {
        s.apply(n);
        EXPECT_EQ(n.getNumber(), s.expected);
    }
    EXPECT_EQ((n += 1).getNumber(), 94) << "compound operators return the object";
}

TEST(NumberEncrypt, HoldsItsRangeUnderEveryMaskAndSaturatesBeyond) {
    srand48(5);
    NumberEncrypt n;
    for (int i = 0; i < 200; ++i) {
        n.setNumber(NumberEncrypt::kMaxValue);
        ASSERT_EQ(n.getNumber(), NumberEncrypt::kMaxValue);
        n.setNumber(NumberEncrypt::kMinValue);
        ASSERT_EQ(n.getNumber(), NumberEncrypt::kMinValue);
    }
    // Unlike the steps above, each case sets its own starting value and can be moved freely.
    const struct Case {
        void (*apply)(NumberEncrypt&);
        int expected;
    } cases[] = {
        {[](NumberEncrypt& x) { x = INT_MAX; }, NumberEncrypt::kMaxValue},
        {[](NumberEncrypt& x) { x = INT_MIN; }, NumberEncrypt::kMinValue},
        {[](NumberEncrypt& x) {
             x = NumberEncrypt::kMaxValue;
             x.add(INT_MAX);
         },
         NumberEncrypt::kMaxValue},
        {[](NumberEncrypt& x) {
             x = NumberEncrypt::kMinValue;
             // Subtracting INT_MIN means adding 2^31, which an int cannot hold, so negating the
             // argument as an int would overflow.
             x.sub(INT_MIN);
         },
         NumberEncrypt::kMaxValue},
        {[](NumberEncrypt& x) {
             x = NumberEncrypt::kMinValue;
             x.sub(INT_MAX);
         },
         NumberEncrypt::kMinValue},
        {[](NumberEncrypt& x) {
             x = 1 << 20;
             // The product is 2^40, whose low 32 bits are all zero: a wrapped result would read 0
             // instead of the limit.
             x.mul(1 << 20);
         },
         NumberEncrypt::kMaxValue},
        {[](NumberEncrypt& x) {
             x = -(1 << 20);
             x.mul(1 << 20);
         },
         NumberEncrypt::kMinValue},
    };
    for (const Case& c : cases) {
        c.apply(n);
        EXPECT_EQ(n.getNumber(), c.expected);
    }
}

TEST(NumberEncrypt, DivisionByZeroKeepsTheValue) {
    engine::LogCapture log;
    NumberEncrypt n;
    n = 42;
    // The value must survive and the call must return normally, with the log as the only sign of
    // the refused division.
    n.div(0);
    EXPECT_EQ(n.getNumber(), 42);
    EXPECT_TRUE(log.contains("division by zero"));
}

} // namespace
