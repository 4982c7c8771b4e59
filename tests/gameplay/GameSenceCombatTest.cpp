// The game scene's combat rules: what the player meets ends the run, once.
#include "GameplayTestSupport.h"
#include "objects/Player.h"

namespace {

class Combat : public gameplay_test::GameplayTest {};

TEST_F(Combat, AReturningBulletEndsTheRunOnceAndStopsSpawning) {
    GameSence* scene = startRun();
    harness.tap(kRight);
    // Out to the edges and back to the middle: about 1.8 s; standing still, the player is hit.
    ASSERT_TRUE(harness.stepUntil([&] { return scene->runOver; }, 240));
    EXPECT_EQ(scene->getRunEndCause(), GameSence::kEndedByBullet);
    EXPECT_EQ(scene->player->actionState, Player::kDead);
    const float spawnTimer = scene->spawnTimer;
    // Both bullets overlap the player for several frames: the run ends once.
    harness.advance(0.5f);
    int deaths = 0;
    for (const engine::AudioCall& call : audio->calls("playEffect"))
        if (call.path.ends_with("die-effect.wav")) ++deaths;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene->spawnTimer, spawnTimer);
    EXPECT_EQ(scene->getRunEndCause(), GameSence::kEndedByBullet);
}

TEST_F(Combat, JumpingOverTheReturningBulletsKeepsTheRunGoing) {
    GameSence* scene = startRun();
    harness.tap(kRight);
    harness.advance(1.55f);
    harness.tap(kLeft);
    harness.advance(1.5f);
    EXPECT_TRUE(scene->bullets.empty());
    EXPECT_FALSE(scene->runOver);
    EXPECT_EQ(scene->getRunEndCause(), 0);
}

} // namespace
