// The running enemy: the plain kinds, the gunner's volleys, both shields, the cap wearer's escape,
// the demon's call and the brick death.
#include "objects/enemies/RunningEnemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestSupport.h"
#include "collision/RectShape.h"
#include "objects/Bullet.h"
#include "objects/ObjectKinds.h"

using enemy_test::EnemyTest;

namespace {

// Plays running enemies in the fixture's scene, moving time on with the harness and reading what
// the scene has recorded: thrown bullets, called enemies and the reports made when an enemy
// leaves. The plain kinds are built by hand, the others come from the fixture's spawn. Hits on a
// body are applied directly through hurt or kill, while the shield tests place a real bullet
// registered with the scene's resolver, so that collision decides its fate. A check placed
// straight after a call, with no step between, demands that the call itself made the change.
class RunningEnemyTest : public EnemyTest {
protected:
    // As the spawner makes the plain kinds.
    RunningEnemy* plain(int kind, int side, engine::Vec2 at) {
        RunningEnemy* enemy = RunningEnemy::create();
        enemy->initRunningEnemy(kind, side, 0, scene);
        return scene->play(enemy, at);
    }

    Bullet* bulletAt(engine::Vec2 at) {
        // The bullet is given no path here and simply waits where it is put, so in the shield
        // tests the rim has to come to it.
        Bullet* bullet = Bullet::create();
        bullet->initBullet(Bullet::kNormalKind);
        bullet->initCollision(&scene->resolver);
        bullet->setPosition(at);
        scene->addChild(bullet);
        return bullet;
    }

    // The bullet–enemy handler's answer to a hit that leaves hit points.
    static void hurt(RunningEnemy* enemy) {
        // The hit point goes first, so the bar is redrawn from the reduced count and the enemy's
        // own reaction already sees it.
        enemy->hitPoints -= 1;
        enemy->updateHpBar(enemy->hitPoints);
        enemy->actionWithBullet();
    }
};

TEST_F(RunningEnemyTest, ThePlainKindsShowTheirPictureHaveOneHitPointAndNoBar) {
    struct Row {
        int kind;
        const char* frame;
        float scale;
    };
    // Kinds may share a picture: the first and third rows both show Man Run1.png at 0.4, so the
    // trace names the frame and not the kind.
    for (const Row& row :
         {Row{ObjectKind::kRunner, "Man Run1.png", 0.4f}, Row{ObjectKind::kLeaper, "flyenemy1_1.png", 1},
          Row{ObjectKind::kParachutist, "Man Run1.png", 0.4f},
          Row{ObjectKind::kBallFigure, "ball1.png", 1}}) {
        SCOPED_TRACE(row.frame);
        RunningEnemy* enemy = plain(row.kind, 1, {600, 400});
        EXPECT_TRUE(shows(enemy, row.frame));
        EXPECT_EQ(enemy->getScale(), row.scale);
        EXPECT_EQ(enemy->hitPoints, 1);
        EXPECT_EQ(enemy->scoreValue, 1);
        EXPECT_EQ(enemy->hpBar, nullptr);
        EXPECT_TRUE(enemy->isFlippedX()); // side 1
        enemy->onFlip(false);             // its path does not turn it back
        EXPECT_TRUE(enemy->isFlippedX());
    }
    // The spawner's plain walkers stop no boss wave.
    RunningEnemy* walker = plain(ObjectKind::kRunner, 0, {1000, 400});
    // 100 units at 600 a second take about 0.17 s, so half a second is well past the end of the
    // path. The list of reports must still be empty then, unlike for the spawned cap wearer below,
    // whose leaving is reported.
    walk(walker, 1000, 1100, 600);
    harness.advance(0.5f);
    EXPECT_FALSE(scene->contains(walker));
    EXPECT_TRUE(scene->reports.empty());
}

TEST_F(RunningEnemyTest, TheGunnerFiresThreeBallsAfterPointTwoSecondsThenEveryTwoSeconds) {
    scene->launchProjectiles = false;
    RunningEnemy* gunner = spawn<RunningEnemy>(ObjectKind::kGunner, 0, 0, {300, 411});
    std::vector<float> volleyTimes;
    float elapsed = 0;
    // Volleys are due at about 0.2, 2.2 and 4.2 s, so 4.5 s holds three of them and ends long
    // before a fourth at 6.2 s. Stepping one frame at a time dates each volley to its frame.
    while (elapsed < 4.5f) {
        const size_t before = scene->thrownBullets.size();
        harness.step();
        elapsed += kDt;
        // One time is noted per frame however many balls were added, so three times together with
        // nine balls mean three balls in each volley on average, and none straggling into a later
        // frame.
        if (scene->thrownBullets.size() > before) volleyTimes.push_back(elapsed);
    }
    // Each to within the frame in which the clock reaches its mark.
    ASSERT_EQ(volleyTimes.size(), 3u);
    // Centred half a frame after the mark with 0.6 of a frame either way, the window runs from 0.1
    // frame early to 1.1 frames late. That admits the first frame at or past the mark and leaves a
    // little room for rounding in the summed time.
    EXPECT_NEAR(volleyTimes[0], 0.2f + kDt / 2, 0.6f * kDt);
    EXPECT_NEAR(volleyTimes[1] - volleyTimes[0], 2.0f + kDt / 2, 0.6f * kDt);
    EXPECT_NEAR(volleyTimes[2] - volleyTimes[1], 2.0f + kDt / 2, 0.6f * kDt);

    ASSERT_EQ(scene->thrownBullets.size(), 9u);
    const float h = gunner->getContentSize().height;
    // Up, level and down, in the order thrown. The three shots share one position and differ only
    // in moveParam, which carries the height offset.
    const float offsets[] = {h, 0, -h};
    for (int i = 0; i < 3; ++i) {
        const enemy_test::ThrownBullet& shot = scene->thrownBullets[static_cast<size_t>(i)];
        EXPECT_EQ(shot.thrower, gunner);
        EXPECT_EQ(shot.moveKind, 0);
        EXPECT_EQ(shot.projectileKind, ObjectKind::kProjectileBall);
        EXPECT_EQ(shot.position, engine::Vec2(300, 411));
        EXPECT_EQ(shot.moveParam, offsets[i]);
    }
}

TEST_F(RunningEnemyTest, TheGunnersBallsLeaveFromOnePointAndSpreadToThreeHeightsAtTheEdge) {
    RunningEnemy* gunner = spawn<RunningEnemy>(ObjectKind::kGunner, 0, 0, {900, 411});
    const float h = gunner->getContentSize().height;
    // Just past the 0.2 s mark, so exactly one volley is in the air and the next is almost two
    // seconds off.
    harness.advance(0.25f);
    ASSERT_EQ(scene->projectiles.size(), 3u);
    // A copy, so the three pointers stay at hand in throwing order whatever the scene does to its
    // own list as the balls retire.
    std::vector<BulletEnemy*> balls = scene->projectiles;
    // 236 across and up to 230 up or down, at 600 a second.
    harness.advance(0.8f);
    const float heights[] = {411 + h, 411, 411 - h};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(balls[static_cast<size_t>(i)]->getPositionX(), kW);
        EXPECT_FLOAT_EQ(balls[static_cast<size_t>(i)]->getPositionY(), heights[i]);
        EXPECT_FALSE(scene->contains(balls[static_cast<size_t>(i)])); // retired at the edge
    }
}

TEST_F(RunningEnemyTest, TheBlinkingShieldIsUpTwoSecondsOfEveryThree) {
    RunningEnemy* enemy = spawn<RunningEnemy>(ObjectKind::kShieldRunner, 0, 0, {300, 416});
    ASSERT_NE(enemy->shieldSprite, nullptr);
    EXPECT_TRUE(enemy->shieldUp);
    // Fading out (up), invisible (down), fading in (up), twice over.
    const bool expected[] = {true, false, true, true, false, true};
    // The first half second shifts the samples to 0.5, 1.5, 2.5 s and so on, the middle of each
    // phase, so a switch that falls a frame early or late cannot change the answer.
    for (int second = 0; second < 6; ++second) {
        harness.advance(second == 0 ? 0.5f : 1.0f);
        EXPECT_EQ(enemy->shieldUp, expected[second]) << "at " << second + 0.5f << " s";
    }
}

TEST_F(RunningEnemyTest, TheGrowingShieldsRimBurstsBulletsThatNeverReachTheBody) {
    RunningEnemy* enemy = spawn<RunningEnemy>(ObjectKind::kGrowingShield, 0, 0, {400, 416});
    ASSERT_NE(enemy->shieldSprite, nullptr);
    // 150 from the centre: far outside the body (80 wide), inside the grown shield (radius 240).
    Bullet* bullet = bulletAt({550, 416});
    // The early check matters as much as the late one: at 0.1 s the rim has not yet come out to
    // 150, which shows that the shield grows and does not start at full size.
    harness.advance(0.1f);
    EXPECT_EQ(bullet->objectState, GameObject::kStateInPlay);
    harness.advance(0.9f);
    EXPECT_EQ(bullet->objectState, GameObject::kStateFinished);
    EXPECT_FALSE(bullet->shape->active);
}

TEST_F(RunningEnemyTest, AKilledEnemyLosesItsShieldAndBurstsNoMoreBullets) {
    for (int kind : {ObjectKind::kShieldRunner, ObjectKind::kGrowingShield}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        RunningEnemy* enemy = spawn<RunningEnemy>(kind, 0, 0, {400, 416});
        harness.advance(0.5f);
        kill(enemy);
        EXPECT_EQ(enemy->shieldSprite, nullptr);
        EXPECT_FALSE(enemy->shieldUp);
        // Clearing the pointer is not enough: apart from the enemy itself, only the hit point bar
        // may be left in its tree, so a shield node that was merely forgotten would be found here.
        EXPECT_TRUE(engine::testing::EngineHarness::findAll(enemy, [&](engine::Node* node) {
                        return node != enemy && node != enemy->hpBar;
                    }).empty());
        // The same spot at which the living growing shield bursts a bullet in the test above.
        Bullet* bullet = bulletAt({550, 416});
        harness.advance(0.2f); // within the death animation
        EXPECT_EQ(bullet->objectState, GameObject::kStateInPlay);
    }
}

TEST_F(RunningEnemyTest, AHitCapWearerIsUntouchableWhileItTurnsOverThenRunsOffTheFarEdge) {
    RunningEnemy* enemy = spawn<RunningEnemy>(ObjectKind::kCapWearer, 0, 0, {300, 411});
    walk(enemy, 300, 1176, 200);
    const float w = enemy->getContentSize().width;
    hurt(enemy);
    EXPECT_EQ(enemy->hitPoints, 4);
    // No frame has passed since the hit, so the reaction itself must switch the shape off;
    // otherwise a second bullet could still hit in the same frame.
    EXPECT_FALSE(enemy->shape->active);
    harness.advance(0.3f);
    EXPECT_FALSE(enemy->shape->active);
    // Flipped over to the mirrored spot, facing left.
    EXPECT_FLOAT_EQ(enemy->getPositionX(), kW - 300 - w / 3);
    EXPECT_TRUE(enemy->isFlippedX());
    EXPECT_EQ(enemy->side, 1);
    harness.advance(0.15f);
    EXPECT_TRUE(enemy->shape->active);
    const float x = enemy->getPositionX();
    harness.advance(1.0f);
    // The path ran right at 200 a second. After the turn the same speed carries it left, hence 200
    // less after one second.
    EXPECT_NEAR(enemy->getPositionX(), x - 200, 5); // at the path's speed
    ASSERT_TRUE(harness.stepUntil([&] { return !scene->contains(enemy); }, 600));
    // Left through its retirement, not a kill: no score, and the wave hears of it.
    EXPECT_NE(enemy->objectState, GameObject::kStateKilled);
    EXPECT_EQ(scene->reports, std::vector<bool>{false});
}

TEST_F(RunningEnemyTest, TheDemonCallsInAnEnemyWhenHit) {
    RunningEnemy* demon = spawn<RunningEnemy>(ObjectKind::kDemon, 1, 0, {800, 411});
    hurt(demon);
    ASSERT_EQ(scene->thrownEnemies.size(), 1u);
    // The called enemy takes the demon's own side, and the call comes from the hit itself, before
    // any frame is stepped.
    EXPECT_EQ(scene->thrownEnemies[0].side, 1);
    EXPECT_EQ(scene->thrownEnemies[0].thrower, demon);
    EXPECT_EQ(demon->hitPoints, 7);
}

TEST_F(RunningEnemyTest, TheToughRunnerDiesShowingTheBrickOnTheThirdLevelOfACycle) {
    RunningEnemy* enemy = spawn<RunningEnemy>(ObjectKind::kToughRunner, 0, 21, {300, 416});
    EXPECT_EQ(enemy->hitPoints, 19);
    // 22 is one above the 21 passed to spawn, just as the plain kinds score 1 when made with 0.
    EXPECT_EQ(enemy->scoreValue, 22);
    kill(enemy);
    EXPECT_EQ(enemy->objectState, GameObject::kStateKilled);
    // The death picture is looked for one frame after the kill, once the animation has had a step
    // to show it.
    harness.step();
    EXPECT_TRUE(shows(enemy, "brick1.png"));
    ASSERT_TRUE(harness.stepUntil([&] { return !scene->contains(enemy); }, 30));

    // The neighbouring level, 20, is the control: the same kind at the same spot must show the
    // ordinary death picture.
    RunningEnemy* other = spawn<RunningEnemy>(ObjectKind::kToughRunner, 0, 20, {300, 416});
    kill(other);
    harness.step();
    EXPECT_TRUE(shows(other, "die1_1.png"));
}

TEST_F(RunningEnemyTest, TheTanksBarHangsHigherThanTheOthers) {
    RunningEnemy* tank = spawn<RunningEnemy>(ObjectKind::kTank, 0, 0, {300, 371});
    const engine::Size size = tank->getContentSize();
    EXPECT_EQ(tank->hpBar->getPosition(), engine::Vec2(size.width / 2, size.height + 30));
    // Anchored at its top middle, the bar hangs down from a point 30 above the tank's picture, in
    // the tank's own coordinates.
    EXPECT_EQ(tank->hpBar->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
}

} // namespace
