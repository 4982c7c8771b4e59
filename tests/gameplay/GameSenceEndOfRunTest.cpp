// The end of a run, revival and pause: what stops the run's frame and what starts it again.
#include "GameplayTestSupport.h"
#include "engine/ActionsInterval.h"
#include "objects/Player.h"

namespace {

class EndOfRun : public gameplay_test::GameplayTest {};

// The pad's fire button, where initController puts it.
constexpr engine::Vec2 kFireButton{1136.0f - 120.0f, 190.0f};

TEST_F(EndOfRun, PausingFreezesTheWalksWhileEngineActionsPlayOn) {
    GameSence* scene = startRun();
    harness.touchBegan(kRight);
    harness.touchBegan(kLeft, 1);
    harness.step(5);
    scene->pauseGame();
    const engine::Vec2 bulletAt = scene->bullets.at(0)->getPosition();
    const engine::Vec2 playerAt = scene->player->getPosition();
    const float spawnTimer = scene->spawnTimer;
    const int shots = shotsFired();
    engine::Node* effect = engine::Node::create();
    scene->addChild(effect);
    effect->runAction(engine::MoveBy::create(0.5f, {100.0f, 0.0f}));

    harness.step(60);
    EXPECT_EQ(scene->bullets.at(0)->getPosition(), bulletAt);
    EXPECT_EQ(scene->player->getPosition(), playerAt);
    EXPECT_EQ(scene->spawnTimer, spawnTimer);
    EXPECT_EQ(shotsFired(), shots);
    EXPECT_FLOAT_EQ(effect->getPositionX(), 100.0f);

    scene->resumeGame();
    harness.step(1);
    EXPECT_NE(scene->bullets.at(0)->getPosition(), bulletAt);
    EXPECT_NE(scene->player->getPosition(), playerAt);
}

TEST_F(EndOfRun, BackKeyPausesAndResumesAndTapsFireNothingWhilePaused) {
    GameSence* scene = startRun();
    harness.pressBack();
    EXPECT_FALSE(scene->running);
    const int shots = shotsFired();
    harness.tap(kRight);
    harness.step(1);
    EXPECT_EQ(shotsFired(), shots);
    harness.pressBack();
    EXPECT_TRUE(scene->running);
    harness.tap(kRight);
    harness.step(1);
    EXPECT_GT(shotsFired(), shots);
}

TEST_F(EndOfRun, FireHeldAcrossAPauseEndsWithTheFingerThatHeldIt) {
    // The pad's button lifted during the pause: no fire is left held.
    GameSence* scene = startRun();
    harness.touchBegan(kFireButton, 0);
    harness.pressBack();
    harness.touchEnded(kFireButton, 0);
    harness.pressBack();
    EXPECT_FALSE(scene->fireButtonHeld);
    int shots = shotsFired();
    harness.step(60);
    EXPECT_EQ(shotsFired(), shots);

    // A tap begun during the pause ends without taking away another finger's held fire.
    scene = startRun();
    harness.touchBegan(kRight, 0);
    harness.pressBack();
    harness.tap(kRight, 1);
    harness.pressBack();
    EXPECT_EQ(scene->heldFireTouches, 1);
    shots = shotsFired();
    harness.step(60);
    EXPECT_GT(shotsFired(), shots);
    harness.touchEnded(kRight, 0);
    EXPECT_EQ(scene->heldFireTouches, 0);
}

} // namespace
