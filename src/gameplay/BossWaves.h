// The boss waves of a run: nineteen rows, indexed by the wave number mod 19, so that the table
// repeats for the rest of the run with the level (the wave number) rising.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "objects/ObjectKinds.h"

struct BossWave {
    int32_t kind;  // the factory's kind
    int32_t count; // 1: a random side; 2: one from each side
    // Falls from above the screen onto the ground; otherwise walks the path at `speed`.
    bool falls;
    // Distance from its edge at the start, as a share of the window width.
    float xOffsetOfWidth;
    // Height above the ground (counted twice at placement): fixed, plus a share of the window
    // height.
    float heightOffset;
    float heightOffsetOfHeight;
    float pathX[2];
    float speed;
    // Plain enemies keep coming during the wave.
    bool keepsPlainSpawning;
    // When its boss leaves, the whole field goes with it; plain enemies leap meanwhile.
    bool clearsField;
};

inline constexpr int kBossWaveCount = 19;

namespace boss_waves_detail {
using namespace ObjectKind;
// A walking boss.
constexpr BossWave walk(int32_t kind, int32_t count, float height, float speed,
                        bool keepsPlainSpawning = false, float fromX = -40.0f, float toX = 1176.0f) {
    return {kind, count, false, 0.0f, height, 0.0f, {fromX, toX}, speed, keepsPlainSpawning, false};
}
// A falling boss.
constexpr BossWave fall(int32_t kind, int32_t count, float xOffsetOfWidth, bool keepsPlainSpawning,
                        bool clearsField) {
    return {kind, count,        true, xOffsetOfWidth,     0.0f,
            0.5f, {0.0f, 0.0f}, 0.0f, keepsPlainSpawning, clearsField};
}
} // namespace boss_waves_detail

inline constexpr std::array<BossWave, kBossWaveCount> kBossWaves = [] {
    using namespace boss_waves_detail;
    return std::array<BossWave, kBossWaveCount>{{
        walk(kDemon, 1, 0.0f, 40.0f),
        walk(kBall, 2, 0.0f, 200.0f),
        fall(kSquare, 1, 0.25f, true, false),
        walk(kStoneGiant, 2, 0.0f, 30.0f),
        walk(kCloud, 2, 100.0f, 30.0f, true),
        walk(kToughRunner, 2, 0.0f, 100.0f),
        walk(kHelicopter, 1, 60.0f, 100.0f),
        walk(kCatapult, 2, 0.0f, 30.0f),
        fall(kWall, 2, 0.25f, true, false),
        fall(kDinosaur, 1, 1.0f / 6.0f, false, false),
        walk(kPirate, 2, 0.0f, 30.0f),
        walk(kShieldRunner, 1, 0.0f, 30.0f),
        walk(kGunner, 1, 0.0f, 40.0f),
        walk(kGrowingShield, 1, 0.0f, 40.0f),
        walk(kBallDropper, 1, 150.0f, 100.0f),
        walk(kAlienShip, 2, 150.0f, 40.0f),
        fall(kTower, 2, 0.25f, true, true),
        walk(kTank, 1, 0.0f, 30.0f),
        walk(kCapWearer, 1, 0.0f, 40.0f, false, -20.0f, 500.0f),
    }};
}();

// The row of a wave number.
inline const BossWave& bossWaveOf(int32_t wave) {
    return kBossWaves[static_cast<std::size_t>(wave % kBossWaveCount)];
}
