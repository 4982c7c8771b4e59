// The enemy projectiles: pictures and points by kind, the flights of the movement modes, the
// thunder's strike and run, and the flights that could never end.
#include "objects/enemies/BulletEnemy.h"
#include "objects/Playfield.h"

#include <gtest/gtest.h>

#include <string>

#include "EnemyTestSupport.h"
#include "collision/RectShape.h"
#include "engine/Log.h"
#include "objects/ObjectKinds.h"

using enemy_test::EnemyTest;

namespace {

class BulletEnemyTest : public EnemyTest {
protected:
    // Made, placed and launched as the scene does it.
    BulletEnemy* launch(int kind, int side, engine::Vec2 at, int mode, float offset = 0) {
        // The order matters: the kind is set first, then the scene places the bullet, and the move
        // comes last because the flights expected below start from the point passed as `at`.
        BulletEnemy* bullet = BulletEnemy::create();
        bullet->initBulletEnemy(kind, side, 0, scene);
        scene->play(bullet, at);
        bullet->move(mode, offset);
        return bullet;
    }
};

TEST_F(BulletEnemyTest, EachKindShowsItsPictureInTheProjectileCategoryAndStonesAndThunderScoreNothing) {
    struct Row {
        int kind;
        const char* frame;
        int score;
    };
    // The last row uses 40, a number without a named kind here: such a projectile shows
    // anime_0.png and scores 1 like the ball and the hook.
    for (const Row& row : {Row{ObjectKind::kProjectileBall, "ball1.png", 1},
                           Row{ObjectKind::kProjectileStone, "bulletstone1.png", 0},
                           Row{ObjectKind::kProjectileThunder, "thunder_1.png", 0},
                           Row{ObjectKind::kProjectileHook, "hook.png", 1}, Row{40, "anime_0.png", 1}}) {
        SCOPED_TRACE(row.frame);
        BulletEnemy* bullet = launch(row.kind, 1, {600, 400}, BulletEnemy::kMoveStraight);
        EXPECT_TRUE(shows(bullet, row.frame));
        EXPECT_EQ(bullet->scoreValue, row.score);
        EXPECT_EQ(bullet->hitPoints, 1);
        EXPECT_TRUE(bullet->isFlippedX());
        EXPECT_EQ(bullet->shape->categoryBits, 8);
        EXPECT_EQ(bullet->shape->collisionType, 8);
        // The mask 7 is 1 + 2 + 4. It leaves out 8, the projectiles' own category, and takes in 4,
        // the category most enemy kinds carry.
        EXPECT_EQ(bullet->shape->maskBits, 7);
        // The hit box is half as wide as the picture, so its half width is a quarter of the
        // content width. A picture 100 wide reaches 25 to each side of x 600: the probe at 624
        // hits and the one at 626 misses.
        const float halfBox = bullet->getContentSize().width / 4;
        const _point inside{600 + halfBox - 1, 400};
        const _point outside{600 + halfBox + 1, 400};
        EXPECT_TRUE(bullet->shape->isCollisionWithPoint(&inside));
        EXPECT_FALSE(bullet->shape->isCollisionWithPoint(&outside));
    }
}

TEST_F(BulletEnemyTest, StraightFlightsEndAtTheThrowersEdgeOrTheTopAndRetire) {
    struct Row {
        int side;
        int mode;
        float offset;
        engine::Vec2 end;
    };
    // Side 0 flies to the right edge and side 1 to x 0. The offset shifts the height of the end
    // point, 400 + 40 = 440 or 400 - 40 = 360, so these flights are slightly slanted. The upward
    // flight keeps its x and ends at the window's top.
    for (const Row& row :
         {Row{0, BulletEnemy::kMoveStraight, 40, {kW, 440}},
          Row{1, BulletEnemy::kMoveStraight, -40, {0, 360}}, Row{0, BulletEnemy::kMoveUp, 0, {500, 640}}}) {
        SCOPED_TRACE("side " + std::to_string(row.side) + " mode " + std::to_string(row.mode));
        BulletEnemy* bullet = launch(ObjectKind::kProjectileBall, row.side, {500, 400}, row.mode, row.offset);
        // The time follows from the whole slanted distance at 600 a second: going up, 240 units
        // take 0.4 s. The checks stand 0.05 s before and after that moment, which leaves room for
        // whole frames.
        const float seconds = engine::Vec2(500, 400).distance(row.end) / 600;
        harness.advance(seconds - 0.05f);
        EXPECT_TRUE(scene->contains(bullet));
        harness.advance(0.1f);
        EXPECT_FLOAT_EQ(bullet->getPositionX(), row.end.x);
        EXPECT_FLOAT_EQ(bullet->getPositionY(), row.end.y);
        EXPECT_FALSE(scene->contains(bullet));
    }
}

TEST_F(BulletEnemyTest, AMirroredScaleStillFliesForThePositiveTime) {
    BulletEnemy* bullet = BulletEnemy::create();
    bullet->initBulletEnemy(ObjectKind::kProjectileHook, 0, 0, scene);
    // The mirroring has to be in place before move(), where the flight is set up. A duration
    // worked out from the signed scale would come out negative, and the half-way check below would
    // fail.
    bullet->setScaleX(-1.0f);
    scene->play(bullet, {536, 400});
    bullet->move(BulletEnemy::kMoveStraight, 0);
    harness.advance(0.5f);
    // Half a second at 600 a second is 300 units, from 536 to 836. The tolerance of 12 is a little
    // more than the 10 units covered in one frame of 1/60 s.
    EXPECT_NEAR(bullet->getPositionX(), 836, 12);
    harness.advance(0.6f);
    EXPECT_FALSE(scene->contains(bullet));
}

TEST_F(BulletEnemyTest, ACatapultBallLandsTwoHundredAheadAfterOneSecond) {
    for (int side : {0, 1}) {
        SCOPED_TRACE("side " + std::to_string(side));
        // Both sides run in the same scene, so the balls of the first round must go before the
        // size check and the index 0 can stand for this round's ball.
        scene->projectiles.clear();
        Enemy* catapult = spawn(ObjectKind::kCatapult, side, 0, {400, 371});
        // The catapult throws by itself after one second; the extra frame makes sure that the
        // throw has happened when the projectiles are counted.
        harness.advance(1.0f + kDt);
        ASSERT_EQ(scene->projectiles.size(), 1u);
        BulletEnemy* ball = scene->projectiles[0];
        EXPECT_EQ(ball->getPositionY(), 316); // it starts at the launch height
        harness.advance(0.5f);
        EXPECT_GT(ball->getPositionY(), 316); // in the air
        // With the half second before, 1.05 s have passed since the count, just over the one
        // second of flight, so the ball has landed and left.
        harness.advance(0.55f);
        EXPECT_FLOAT_EQ(ball->getPositionX(), side == 1 ? 200 : 600);
        EXPECT_FLOAT_EQ(ball->getPositionY(), 316);
        EXPECT_FALSE(scene->contains(ball));
        // A catapult left alive would go on throwing and spoil the count of the next side.
        kill(catapult);
        harness.step(2);
    }
}

TEST_F(BulletEnemyTest, TheThunderStrikesThenRunsAlongTheGroundToItsEdge) {
    BulletEnemy* thunder = launch(ObjectKind::kProjectileThunder, 0, {600, 396}, BulletEnemy::kMoveThunder);
    harness.advance(0.85f);
    // The strike ends between 0.85 s and 0.95 s. Until then the thunder stays at its x and has not
    // reached its last picture.
    EXPECT_FALSE(shows(thunder, "thunder_10.png"));
    EXPECT_EQ(thunder->getPositionX(), 600);
    harness.advance(0.1f);
    ASSERT_TRUE(shows(thunder, "thunder_10.png"));
    const engine::Size size = thunder->getContentSize();
    EXPECT_EQ(thunder->getPositionY(), size.height / 2 + Playfield::kGroundY);
    EXPECT_TRUE(thunder->shape->active);
    // This probe lies near the edge of the full picture width. The half-width box a projectile has
    // at launch would miss it, so the box must have been widened for the run.
    const _point fullWidth{thunder->getPositionX() + size.width / 2 - 1, thunder->getPositionY()};
    EXPECT_TRUE(thunder->shape->isCollisionWithPoint(&fullWidth));
    const float x = thunder->getPositionX();
    harness.advance(0.5f);
    EXPECT_NEAR(thunder->getPositionX(), x + 300, 12);
    // From 600 to the right edge at 1136 are 536 units, about 0.9 s at 600 a second, so the
    // thunder is gone after this full second of running.
    harness.advance(0.5f);
    EXPECT_FALSE(scene->contains(thunder));
}

TEST_F(BulletEnemyTest, AThunderKnockedUpDuringItsStrikeComesBackToTheGroundUnlessItFlewOff) {
    // Late in the strike: the flight off the top takes longer than the strike has left.
    BulletEnemy* late = launch(ObjectKind::kProjectileThunder, 0, {600, 396}, BulletEnemy::kMoveThunder);
    // The hit comes at 0.7 s, when about 0.2 s of the strike remain. The end of the strike
    // therefore finds the thunder still in the air and puts it back on the ground line.
    harness.advance(0.7f);
    late->actionWithBullet();
    harness.advance(0.1f);
    EXPECT_GT(late->getPositionY(), 396);
    EXPECT_LT(late->getPositionX(), 600); // knocked back, away from its edge
    harness.advance(0.15f);
    ASSERT_TRUE(scene->contains(late));
    EXPECT_EQ(late->getPositionY(), late->getContentSize().height / 2 + Playfield::kGroundY);
    harness.advance(0.3f);
    EXPECT_GT(late->getPositionX(), 600); // running for its edge

    // Early: off the top before the strike ends, and it stays gone.
    BulletEnemy* early = launch(ObjectKind::kProjectileThunder, 1, {600, 396}, BulletEnemy::kMoveThunder);
    harness.advance(0.1f);
    // Here about 0.8 s of the strike remain, enough to fly off the top first. The end of the
    // strike must not bring back an object that has already retired.
    early->actionWithBullet();
    harness.advance(1.0f);
    EXPECT_FALSE(scene->contains(early));
    EXPECT_EQ(early->getPositionY(), 640);
    // Side 1 runs to the left, so being knocked back means to the right: 50 units from 600.
    EXPECT_EQ(early->getPositionX(), 650);
}

TEST_F(BulletEnemyTest, AFlightThatWouldNeverEndRetiresAtOnceWithALogLine) {
    // The capture has to exist before the launches, because the lines are written while they run.
    engine::LogCapture log;
    // The thunder's mode belongs to the thunder kind alone here: a ball sent with it is refused,
    // just as the hook is with 9, a mode that has no flight.
    BulletEnemy* ball = launch(ObjectKind::kProjectileBall, 0, {600, 400}, BulletEnemy::kMoveThunder);
    BulletEnemy* hook = launch(ObjectKind::kProjectileHook, 0, {600, 400}, 9);
    // Both are finished before any frame has run, while the scene drops them only at its next
    // step.
    EXPECT_EQ(ball->objectState, GameObject::kStateFinished);
    EXPECT_EQ(hook->objectState, GameObject::kStateFinished);
    EXPECT_TRUE(log.contains("cannot fly in mode 2"));
    EXPECT_TRUE(log.contains("cannot fly in mode 9"));
    harness.step();
    EXPECT_FALSE(scene->contains(ball));
    EXPECT_FALSE(scene->contains(hook));
}

} // namespace
