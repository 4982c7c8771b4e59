// The engine's own float functions: the same bits on every processor, and on x86-64 the bits
// glibc gives there, so that a run's fingerprint does not move when they replace the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>

#include "engine/PortableMath.h"

namespace {

using engine::portableAtan2;
using engine::portableCos;
using engine::portableSin;

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::uint64_t bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

float fromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Arguments as the game makes them: any float pair for atan2, and degrees turned into radians
// in double, over a wide range of magnitudes, for sin and cos.
struct Sample {
    float y, x;
    double radians;
};

Sample sample(std::mt19937_64& rng) {
    const std::uint64_t r = rng();
    const auto exponent = static_cast<std::uint32_t>((r >> 8) % 14 + 118) << 23; // 2^-9 .. 2^4
    const double degrees = fromBits((static_cast<std::uint32_t>(r >> 16) & 0x807fffffu) | exponent) * 360.0;
    return {fromBits(static_cast<std::uint32_t>(r)), fromBits(static_cast<std::uint32_t>(r >> 32)),
            degrees * std::numbers::pi / 180.0};
}

TEST(PortableMath, EdgesOfAtan2) {
    const float inf = INFINITY, pi = std::numbers::pi_v<float>;
    struct Case {
        float y, x, expected;
    } const cases[] = {
        {0.0f, 1.0f, 0.0f},
        {-0.0f, 1.0f, -0.0f},
        {0.0f, -1.0f, pi},
        {-0.0f, -1.0f, -pi},
        {1.0f, 0.0f, pi / 2},
        {-1.0f, 0.0f, -pi / 2},
        {1.0f, 1.0f, pi / 4},
        {1.0f, -1.0f, 3 * pi / 4},
        {inf, inf, pi / 4},
        {-inf, -inf, -3 * pi / 4},
        {1.0f, inf, 0.0f},
        {1.0f, -inf, pi},
        {inf, 5.0f, pi / 2},
        {3e38f, 1e-38f, pi / 2},
        {1e-38f, -3e38f, pi},
        {-1.0f, -1e-30f, fromBits(0xbfc90fdau)}, // the float below −π/2, as glibc gives it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
        EXPECT_EQ(bits(portableAtan2(c.y, c.x)), bits(c.expected));
    }
    EXPECT_TRUE(std::isnan(portableAtan2(NAN, 1.0f)));
    EXPECT_TRUE(std::isnan(portableAtan2(1.0f, -NAN)));
    // One NaN whatever the processor's arithmetic would make of the operands.
    EXPECT_EQ(bits(portableAtan2(-NAN, 1.0f)), bits(portableAtan2(1.0f, NAN)));
}

TEST(PortableMath, SinAndCosAtTheQuadrantsAndBeyondTheirRange) {
    EXPECT_EQ(portableSin(0.0), 0.0);
    EXPECT_EQ(bits(portableSin(-0.0)), bits(-0.0));
    EXPECT_EQ(portableCos(0.0), 1.0);
    EXPECT_EQ(portableSin(std::numbers::pi / 2), 1.0);
    // cos of the double nearest π/2 is the distance to π/2, not 0, as in any C library.
    EXPECT_DOUBLE_EQ(portableCos(std::numbers::pi / 2), 6.123233995736766e-17);
    EXPECT_DOUBLE_EQ(portableSin(std::numbers::pi), 1.2246467991473532e-16);
    EXPECT_EQ(portableCos(std::numbers::pi), -1.0);
    EXPECT_NEAR(portableSin(-7.0 * std::numbers::pi / 6.0), 0.5, 1e-15);
    EXPECT_NEAR(portableCos(1000.0), 0.5623790762907029, 1e-15);
    EXPECT_TRUE(std::isnan(portableSin(INFINITY)));
    EXPECT_TRUE(std::isnan(portableCos(NAN)));
    EXPECT_EQ(bits(portableSin(-INFINITY)), bits(portableCos(NAN)));
}

TEST(PortableMath, GiveTheSameBitsOnEveryProcessor) {
    // Folded over a fixed sample; the value holds on x86-64, arm64 and armhf alike.
    std::mt19937_64 rng(9);
    std::uint64_t fold = 1469598103934665603ull;
    for (int i = 0; i < 200000; ++i) {
        const Sample s = sample(rng);
        fold = (fold ^ bits(portableAtan2(s.y, s.x))) * 0x100000001b3ull;
        fold = (fold ^ bits(portableSin(s.radians))) * 0x100000001b3ull;
        fold = (fold ^ bits(portableCos(s.radians))) * 0x100000001b3ull;
    }
    EXPECT_EQ(fold, 0xa2e566c11ec036baull) << std::hex << fold;
}

#if defined(__x86_64__) && defined(__GLIBC__)
TEST(PortableMath, MatchGlibcOnX8664) {
    // What the game called before: atan2f itself, and sin and cos in double rounded to float.
    std::mt19937_64 rng(11);
    int atan2Differs = 0, sinDiffers = 0, cosDiffers = 0;
    for (int i = 0; i < 1000000; ++i) {
        const Sample s = sample(rng);
        if (std::isnan(s.y) || std::isnan(s.x)) continue;
        atan2Differs += bits(portableAtan2(s.y, s.x)) != bits(std::atan2(s.y, s.x));
        sinDiffers +=
            bits(static_cast<float>(portableSin(s.radians))) != bits(static_cast<float>(std::sin(s.radians)));
        cosDiffers +=
            bits(static_cast<float>(portableCos(s.radians))) != bits(static_cast<float>(std::cos(s.radians)));
    }
    EXPECT_EQ(atan2Differs, 0);
    EXPECT_EQ(sinDiffers, 0);
    EXPECT_EQ(cosDiffers, 0);
}
#endif

} // namespace
