// The game scene's frame: layout, the touch split and held fire, the walks.
#include <gmock/gmock.h>

#include "GameplayTestSupport.h"
#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "engine/ActionsInterval.h"
#include "objects/GameController.h"
#include "objects/MyObjectFactory.h"
#include "objects/Player.h"
#include "objects/enemies/Enemy.h"

namespace {

// The frame, the walks and firing.
class GameSenceFrame : public gameplay_test::GameplayTest {};

// The pad's fire button, where initController puts it.
constexpr engine::Vec2 kFireButton{1136.0f - 120.0f, 190.0f};

TEST_F(GameSenceFrame, LaysOutThePlayfieldWithEnemiesBelowBulletsAboveTheContent) {
    GameSence* scene = startRun();
    // Compares places in the scene's list of children, which is what puts one layer below another.
    auto indexOf = [scene](engine::Node* node) { return childIndex(scene, node); };
    EXPECT_LT(indexOf(scene->contentLayer), indexOf(scene->spareLayer));
    EXPECT_LT(indexOf(scene->spareLayer), indexOf(scene->enemyLayer));
    EXPECT_LT(indexOf(scene->enemyLayer), indexOf(scene->bulletLayer));

    Player* player = scene->player;
    EXPECT_EQ(player->getParent(), scene->contentLayer);
    // The position is the middle of the player, so half the height is added to the ground line at
    // 296 for the feet to stand on it.
    EXPECT_FLOAT_EQ(player->getPositionY(), 296.0f + player->getContentSize().height / 2);
    // Half of the screen's 1136 units; the same line divides jump touches from fire touches.
    EXPECT_FLOAT_EQ(player->getPositionX(), 568.0f);
    EXPECT_TRUE(scene->controller->enabled);
    EXPECT_EQ(scene->listeners.size(), 2u);
}

TEST_F(GameSenceFrame, TwoRightHalfFingersFireTwiceAndHoldFireUntilBothLift) {
    GameSence* scene = startRun();
    harness.touchBegan(kRight, 0);
    harness.touchBegan({1000.0f, 400.0f}, 1);
    EXPECT_EQ(shotsFired(), 2);
    // Each shot sends out two bullets, so two touches make four.
    EXPECT_EQ(scene->bullets.size(), 4u);
    EXPECT_EQ(scene->heldFireTouches, 2);

    harness.touchEnded(kRight, 0);
    const int afterFirstLift = shotsFired();
    harness.step(30);
    // One finger is still down, and that is enough to keep the fire going.
    EXPECT_GT(shotsFired(), afterFirstLift);

    harness.touchEnded({1000.0f, 400.0f}, 1);
    EXPECT_EQ(scene->heldFireTouches, 0);
    // The timer is reset only when the last finger lifts, so the next hold starts a full interval.
    EXPECT_EQ(scene->autoFireTimer, 0.0f);
    const int afterBothLifted = shotsFired();
    harness.step(30);
    EXPECT_EQ(shotsFired(), afterBothLifted);
}

TEST_F(GameSenceFrame, FingerSlidingFromLeftToRightJumpsAndNeverFires) {
    GameSence* scene = startRun();
    harness.touchBegan(kLeft);
    EXPECT_EQ(scene->player->actionState, Player::kInAir);
    // The half in which a touch begins decides what it does until it ends. Crossing to the other
    // side changes nothing.
    harness.touchMoved(kRight);
    harness.step(20);
    harness.touchEnded(kRight);
    harness.step(20);
    EXPECT_EQ(shotsFired(), 0);
    EXPECT_EQ(scene->heldFireTouches, 0);
    EXPECT_TRUE(scene->bullets.empty());
}

TEST_F(GameSenceFrame, FingerSlidingFromRightToLeftKeepsFiringUntilLifted) {
    GameSence* scene = startRun();
    harness.touchBegan(kRight);
    harness.touchMoved(kLeft);
    harness.step(30);
    EXPECT_EQ(shotsFired(), 4); // the touch, then frames 10, 20 and 30
    // The finger is on the jump side now, but it began as a fire touch and so causes no jump.
    EXPECT_EQ(scene->player->actionState, Player::kOnGround);

    harness.touchEnded(kLeft);
    EXPECT_EQ(scene->heldFireTouches, 0);
    harness.step(30);
    EXPECT_EQ(shotsFired(), 4);
}

TEST_F(GameSenceFrame, CancelledRightHalfTouchStopsHeldFire) {
    GameSence* scene = startRun();
    harness.touchBegan(kRight);
    harness.step(5);
    harness.touchCancelled(kRight);
    // A cancelled touch has to be taken off the count just like a lifted one, or the fire would go
    // on with no finger down.
    EXPECT_EQ(scene->heldFireTouches, 0);
    EXPECT_EQ(scene->autoFireTimer, 0.0f);
    harness.step(30);
    // Only the shot of the touch itself: the five frames before the cancel are too few for a
    // second.
    EXPECT_EQ(shotsFired(), 1);
}

TEST_F(GameSenceFrame, ReleasingThePadsFireButtonKeepsTheTimerWhileARightHalfTouchIsDown) {
    GameSence* scene = startRun();
    // The button lies at x 1016, within the right half. If the pad did not claim the touch, it
    // would be counted as a held fire touch as well.
    harness.touchBegan(kFireButton, 0);
    EXPECT_TRUE(scene->fireButtonHeld);
    EXPECT_EQ(scene->heldFireTouches, 0) << "the pad's button claims its touch";
    harness.touchBegan(kRight, 1);
    EXPECT_EQ(shotsFired(), 2);
    harness.step(5);
    const float timer = scene->autoFireTimer;
    ASSERT_GT(timer, 0.0f);

    harness.touchEnded(kFireButton, 0);
    EXPECT_FALSE(scene->fireButtonHeld);
    // The two kinds of hold share one timer. Exact equality is right here because no frame runs
    // between the two reads.
    EXPECT_EQ(scene->autoFireTimer, timer);

    harness.touchEnded(kRight, 1);
    EXPECT_EQ(scene->autoFireTimer, 0.0f);
}

TEST_F(GameSenceFrame, HeldFireShootsOnTheFirstFrameThatFindsTheTimerAtTheInterval) {
    struct Case {
        float dt;
        int spacing; // frames between shots
    };
    // The numbers fit a timer that is checked before the frame adds its time. At 1/60 the tenth
    // frame finds 9/60 = 0.15 s. At 1/30 the fifth finds only 4/30 = 0.133 s, so the sixth, with
    // 5/30 = 0.167 s, is the one that shoots.
    for (const Case& c : {Case{1.0f / 60.0f, 10}, Case{1.0f / 30.0f, 6}}) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        GameSence* scene = startRun();
        audio->clearCalls();
        harness.touchBegan(kRight);
        std::vector<int> shotFrames;
        // Read after the touch, so the shot that the touch itself fires is not taken for one of
        // the timed ones.
        int shots = shotsFired();
        for (int frame = 1; frame <= 3 * c.spacing; ++frame) {
            harness.step(1, c.dt);
            if (shotsFired() != shots) shotFrames.push_back(frame);
            shots = shotsFired();
        }
        EXPECT_THAT(shotFrames, testing::ElementsAre(c.spacing, 2 * c.spacing, 3 * c.spacing));
        harness.touchEnded(kRight);
        (void)scene;
    }
}

// Bursts the bullet of every bullet-enemy pair it is told about, as the combat rules do.
// A bare enemy (kind 0, one hit) standing where `at` is.
GameObject* enemyAt(GameSence* scene, const engine::Vec2& at) {
    Enemy* enemy = Enemy::create();
    enemy->initImage("bullet0.png");
    enemy->setPosition(at);
    enemy->initCollision(scene->resolver);
    scene->enemyLayer->addChild(enemy);
    scene->gameObjects.pushBack(enemy);
    return enemy;
}

TEST_F(GameSenceFrame, BulletBurstInACollisionLeavesInTheSameFramesWalk) {
    GameSence* scene = startQuietRun();
    harness.tap(kRight);
    harness.step(1);
    Bullet* hit = scene->bullets.at(0);
    Bullet* other = scene->bullets.at(1);
    // The walk will take the bullet off its layer and out of the list; without this hold it could
    // be gone before the checks read it.
    hit->retain();
    // Kept apart because the bullet's own pointer is null after the removal. It serves only as a
    // key for the lookup in the resolver.
    ShapeCollision* hitShape = hit->shape;
    const engine::Vec2 hitAt = hit->getPosition();
    const engine::Vec2 otherAt = other->getPosition();
    GameObject* enemy = enemyAt(scene, hitAt);
    enemy->retain();

    // The combat rule bursts the bullet and kills the enemy.
    harness.step(1);
    EXPECT_NE(enemy->objectState, GameObject::kStateInPlay);
    ASSERT_EQ(scene->bullets.size(), 1u);
    EXPECT_EQ(scene->bullets.at(0), other);
    // Removing an entry during the walk must not make it pass over the one that moves into its
    // place.
    EXPECT_NE(other->getPosition(), otherAt) << "the bullets after it were still stepped";
    EXPECT_EQ(hit->getPosition(), hitAt) << "the burst bullet was not stepped";
    EXPECT_EQ(hit->objectState, GameObject::kStateRemoved);
    EXPECT_EQ(hit->getParent(), nullptr);
    EXPECT_FALSE(scene->resolver->findTarget(hitShape));
    EXPECT_EQ(hit->shape, nullptr);
    hit->release();
    enemy->release();
}

TEST_F(GameSenceFrame, FinishedObjectLeavesItsLayerTheListAndTheResolver) {
    struct Case {
        bool keepShapes;
        bool shapeStays;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.keepShapes ? "shapes kept" : "shapes removed");
        GameSence* scene = startRun();
        scene->keepShapesOfRemovedObjects = c.keepShapes;
        GameObject* enemy = enemyAt(scene, {100.0f, 500.0f});
        enemy->retain();
        RectShape* shape = enemy->shape;
        // Lets the resolver file the new shape first, so that the number of groups taken next
        // already includes the enemy's.
        harness.step(1);
        const std::size_t groups = scene->resolver->getGroups().size();

        // Set by hand in place of a kill; the next frame's walk takes out whatever it finds in
        // this state.
        enemy->objectState = GameObject::kStateFinished;
        harness.step(1);
        EXPECT_TRUE(scene->gameObjects.empty());
        EXPECT_EQ(enemy->getParent(), nullptr);
        EXPECT_EQ(enemy->objectState, GameObject::kStateRemoved);
        EXPECT_EQ(scene->resolver->findTarget(shape), c.shapeStays);
        if (c.shapeStays) {
            // A shape that stays in the resolver must be switched off so that it meets nothing
            // more. It is read only in this case, since otherwise it may no longer exist.
            EXPECT_FALSE(shape->active);
        }
        EXPECT_EQ(scene->resolver->getGroups().size(), groups) << "groups stay";
        enemy->release();
    }
}

TEST_F(GameSenceFrame, BulletsFlyOutTurnAndAreRemovedAtTheFarEdgeWithTheirShapes) {
    GameSence* scene = startQuietRun();
    scene->player->destroyCollision(); // the bullets coming back pass through
    harness.tap(kRight);
    harness.step(1);
    const std::size_t shapesInFlight = scene->resolver->getShapes().size();
    EXPECT_EQ(shapesInFlight, 3u); // the player's and two bullets'
    // Both fly 508 + 1136 units at 600 a second: about 2.74 s.
    harness.advance(3.0f);
    EXPECT_TRUE(scene->bullets.empty());
    // The shape left over is the player's: destroyCollision stops it from meeting the bullets but
    // leaves it listed.
    EXPECT_EQ(scene->resolver->getShapes().size(), 1u);
    EXPECT_TRUE(scene->bulletLayer->getChildren().empty());
}

} // namespace
