// The object base: shape following, animations by id, pushed actions, mirroring, the factory.
#include "objects/GameObject.h"

#include <gtest/gtest.h>

#include <string>

#include "ObjectTestSupport.h"
#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "objects/MyObjectFactory.h"

namespace {

// The object is never put into a scene: time passes for it only through the update() and
// animationUpdate() calls of each test, with the step the test chooses.
class GameObjectTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        for (int i = 0; i < 4; ++i) addFrame("walk" + std::to_string(i) + ".png", 40, 60);
        object = GameObject::create();
        object->initImage("walk0.png");
    }

    // For animations that don't loop. A looping one is stored as a RepeatForever, so the cast
    // fails and the result is null.
    engine::Animation* animationOf(int id) {
        auto* animate = dynamic_cast<engine::Animate*>(object->animations.at(id));
        return animate ? animate->getAnimation() : nullptr;
    }

    bool shows(const std::string& name) { return object->isFrameDisplayed(frame(name)); }

    CollisionResolver resolver;
    GameObject* object = nullptr;
};

// Scale and position are set before initCollision() because the shape takes its size and starting
// place from the object at that moment.
TEST_F(GameObjectTest, TheShapeIsTheScaledPictureAndFollowsEveryPositionSetter) {
    object->setScale(2.0f, 0.5f);
    object->setPosition(300, 200);
    object->initCollision(&resolver);
    ASSERT_NE(object->shape, nullptr);
    EXPECT_EQ(object->contentSize, engine::Size(40, 60));
    EXPECT_EQ(object->shape->getUserData(), object);
    EXPECT_EQ(object->shape->maskBits, 27);
    EXPECT_EQ(object->shape->categoryBits, 4);
    EXPECT_EQ(object->shape->collisionType, 4);
    EXPECT_FALSE(object->shape->flipX);
    EXPECT_EQ(object->shape->getShapeX(), 300); // starts where the sprite stands
    // The outline is 80 × 30 around the position.
    const _point inside{339, 214};
    // 40 × 2 by 60 × 0.5 gives x from 260 to 340 and y from 185 to 215. The first point is one
    // unit inside the right and top edges, this one a unit past the right edge.
    const _point outside{341, 200};
    EXPECT_TRUE(object->shape->isCollisionWithPoint(&inside));
    EXPECT_FALSE(object->shape->isCollisionWithPoint(&outside));

    // Each setter is tried by itself, since one that skipped the shape would leave it behind the
    // picture. The setters for one axis must also keep the shape's other coordinate.
    object->setPosition(engine::Vec2(10, 20));
    EXPECT_EQ(object->shape->getShapeX(), 10);
    EXPECT_EQ(object->shape->getShapeY(), 20);
    object->setPositionX(30);
    EXPECT_EQ(object->shape->getShapeX(), 30);
    EXPECT_EQ(object->shape->getShapeY(), 20);
    object->setPositionY(40);
    EXPECT_EQ(object->shape->getShapeX(), 30);
    EXPECT_EQ(object->shape->getShapeY(), 40);
    object->setPosition(50.0f, 60.0f);
    EXPECT_EQ(object->shape->getShapeX(), 50);
    EXPECT_EQ(object->shape->getShapeY(), 60);
}

// The direction is set while there is no shape yet, so the mirroring has to be picked up when
// initCollision() creates it.
TEST_F(GameObjectTest, AnObjectMovingLeftGetsAMirroredShape) {
    object->setMoveConfig(-1, 50, -100, 1236);
    object->initCollision(&resolver);
    EXPECT_TRUE(object->shape->flipX);
}

// Two degrees of removal: destroyCollision() only clears the active flag and keeps the shape, so
// setActive(true) can bring it back, while removeCollision() takes it out of the resolver and
// nulls the pointer.
TEST_F(GameObjectTest, DestroyCollisionDeactivatesAndRemoveCollisionDeletes) {
    object->destroyCollision(); // no shape yet: nothing happens
    object->setActive(true);    // nor here (a log line)
    object->initCollision(&resolver);
    resolver.resolve();
    object->destroyCollision();
    EXPECT_FALSE(object->shape->active);
    object->setActive(true);
    EXPECT_TRUE(object->shape->active);
    ASSERT_EQ(resolver.getShapes().size(), 1u);
    object->removeCollision();
    EXPECT_EQ(object->shape, nullptr);
    EXPECT_TRUE(resolver.getShapes().empty());
    object->setPosition(1, 2); // no shape to follow any more
}

// Frames 0 to 3 give four pictures up and three back down, seven in all, as the top one is not
// repeated. A range of a single frame stays one picture.
TEST_F(GameObjectTest, PingPongPlaysBackDownToTheFirstFrame) {
    object->initAnimation(1, "walk", 0, 3, true, false, 0.1f);
    object->initAnimation(2, "walk", 2, 2, true, false, 0.1f);
    const auto& frames = animationOf(1)->getFrames();
    const char* order[] = {"walk0.png", "walk1.png", "walk2.png", "walk3.png",
                           "walk2.png", "walk1.png", "walk0.png"};
    ASSERT_EQ(frames.size(), 7u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], frame(order[i])) << i;
    ASSERT_EQ(animationOf(2)->getFrames().size(), 1u);
    EXPECT_FLOAT_EQ(animationOf(1)->getDelayPerUnit(), 0.1f);

    // With the loop flag set, the stored action is the endless wrapper instead of a plain Animate.
    object->initAnimation(3, "walk", 0, 1, false, true, 0.1f);
    EXPECT_NE(dynamic_cast<engine::RepeatForever*>(object->animations.at(3)), nullptr);
}

TEST_F(GameObjectTest, RunningAnAnimationAgainRestartsItFromItsFirstFrame) {
    object->initAnimation(1, "walk", 0, 3, false, true, 0.1f);
    ASSERT_TRUE(object->runAnimation(1));
    engine::FiniteTimeAction* current = object->currentAnimation;
    // The first tick only starts the action and counts no time, so three ticks of 0.1 play 0.2 s,
    // which is the third picture.
    for (int i = 0; i < 3; ++i) object->update(0.1f);
    EXPECT_TRUE(shows("walk2.png"));
    ASSERT_TRUE(object->runAnimation(1));
    // The stored action is used again, not a copy of it, and the first picture is back before any
    // update() has run.
    EXPECT_EQ(object->currentAnimation, current);
    EXPECT_TRUE(shows("walk0.png"));
    object->update(0.1f); // the start tick
    object->update(0.1f);
    EXPECT_TRUE(shows("walk1.png"));

    EXPECT_FALSE(object->runAnimation(9)); // unknown: nothing changes
    EXPECT_EQ(object->currentAnimation, current);
}

TEST_F(GameObjectTest, AFinishedAnimationIsDroppedAndItsLastFrameStays) {
    object->initAnimation(1, "walk", 0, 3, false, false, 0.1f);
    object->runAnimation(1);
    // One tick to start, four to play 4 × 0.1 s, and one to spare for dropping the finished
    // action.
    for (int i = 0; i < 6; ++i) object->animationUpdate(0.1f);
    EXPECT_EQ(object->currentAnimation, nullptr);
    EXPECT_TRUE(shows("walk3.png"));
}

// The callback runs even for an unknown id, where runAnimation() returns false, so a caller
// waiting for it is never left hanging. For a known id it waits for the end of the animation.
TEST_F(GameObjectTest, TheCallbackOfAnAnimationRunsExactlyOnce) {
    object->initAnimation(1, "walk", 0, 1, false, false, 0.1f);
    int known = 0;
    int unknown = 0;
    EXPECT_TRUE(object->runAnimation(1, engine::CallFunc::create([&] { ++known; })));
    EXPECT_FALSE(object->runAnimation(7, engine::CallFunc::create([&] { ++unknown; })));
    EXPECT_EQ(unknown, 1); // at once
    EXPECT_EQ(known, 0);
    // Far more than the 0.2 s the two frames take, so a callback that ran again would show up in
    // the count.
    for (int i = 0; i < 10; ++i) object->update(0.1f);
    EXPECT_EQ(known, 1);
    EXPECT_EQ(unknown, 1);
    EXPECT_EQ(object->currentAnimation, nullptr);
}

// The object holds one pushed action at a time: a new one replaces the old where it stands,
// without completing it.
TEST_F(GameObjectTest, PushingASecondActionDropsTheFirstBeforeItFinishes) {
    auto* first = engine::MoveBy::create(1.0f, {100, 0});
    auto* second = engine::MoveBy::create(1.0f, {0, 100});
    object->pushAction(first);
    // Read after the push, so it includes the object's own reference; the replacement has to bring
    // it down by exactly one.
    const unsigned held = first->getReferenceCount();
    object->update(0.5f);
    // The first update starts the move and the second plays 0.5 of its 1 s, so x is half of 100.
    object->update(0.5f);
    EXPECT_EQ(object->getPositionX(), 50);
    object->pushAction(second);
    ASSERT_EQ(object->actions.size(), 1u);
    EXPECT_EQ(object->actions[0], second);
    EXPECT_EQ(first->getReferenceCount(), held - 1); // released by the object
    // Again a start and half a second: y goes to 50, while x stays at 50 because the dropped move
    // no longer acts.
    object->update(0.5f);
    object->update(0.5f);
    EXPECT_FALSE(first->isDone());
    EXPECT_EQ(object->getPosition(), engine::Vec2(50, 50));

    object->update(0.5f); // done: dropped at the next update
    object->update(0.1f);
    EXPECT_TRUE(object->actions.empty());
}

// The mirrored picture already faces the other way, so half a turn is taken off the heading: 30 -
// 180 = -150. The shape gets the same angle as the sprite, or the outline would no longer cover
// the picture.
TEST_F(GameObjectTest, AMirroredObjectTurnsByTheHeadingLessHalfATurn) {
    object->initCollision(&resolver);
    object->onFlip(true);
    EXPECT_TRUE(object->isFlippedX());
    EXPECT_TRUE(object->shape->flipX);
    object->onRotote(30);
    EXPECT_EQ(object->getRotation(), -150);
    EXPECT_EQ(object->shape->getShapeRotate(), -150);
    object->onFlip(false);
    object->onRotote(30);
    EXPECT_EQ(object->getRotation(), 30);
}

// At speed 0 the limits passed in are ignored in favour of 100 beyond each side of the 1136 wide
// design, and the picture isn't mirrored even though the direction is -1.
TEST_F(GameObjectTest, MoveConfigWithoutSpeedOnlyRecordsTheDirection) {
    // Set first, because setMoveConfig() multiplies by the horizontal factor as it stores: speed
    // 50 becomes 100, and the limits 10 and 20 become 20 and 40.
    object->setscaleFactor(2, 1);
    object->setMoveConfig(-1, 0, 10, 20);
    EXPECT_EQ(object->moveDirection, -1);
    EXPECT_FALSE(object->isFlippedX());
    EXPECT_EQ(object->moveSpeed, 0);
    EXPECT_EQ(object->leftLimit, -100);
    EXPECT_EQ(object->rightLimit, 1136 + 100);

    object->setMoveConfig(-1.7f, 50, 10, 20); // truncated to -1
    EXPECT_EQ(object->moveDirection, -1);
    EXPECT_TRUE(object->isFlippedX());
    EXPECT_EQ(object->moveSpeed, 100);
    EXPECT_EQ(object->leftLimit, 20);
    EXPECT_EQ(object->rightLimit, 40);
}

TEST_F(GameObjectTest, APathOfNoLengthIsTravelledAtOnceWhateverTheSpeed) {
    // The first two cases have a scaled speed of 0, where length over speed would be 0 / 0 and no
    // usable time; the third is a plain 0 / 300.
    const struct Case { float scale, speed; } cases[] = {{1, 0}, {0, 300}, {1, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " x " << c.speed);
        // A new object for every case, since the finished state of the last one would make the
        // check pass by itself.
        GameObject* still = GameObject::create();
        still->initImage("walk0.png");
        still->setPosition(5, 5);
        // The start at (5, 5) is off the path, so reaching (10, 20) within one frame shows that
        // the object was really placed on it.
        still->applyPathMoveToEnemy({"{10,20}", "{10,20}"}, c.scale, c.speed, 0);
        still->update(1.0f / 60);
        EXPECT_EQ(still->getPosition(), engine::Vec2(10, 20));
        EXPECT_EQ(still->objectState, GameObject::kStateFinished);
    }
}

TEST_F(GameObjectTest, FinishingAMoveRetiresTheObject) {
    EXPECT_EQ(object->objectState, GameObject::kStateInPlay);
    object->onFinishMove();
    EXPECT_EQ(object->objectState, GameObject::kStateFinished);
}

// Null is an ordinary answer of the factory, for a negative kind too, so its callers have to check
// for it.
TEST(GameObjectFactory, KindsWithoutAnEnemyClassGiveNull) {
    // A plain TEST has no fixture to set up the engine, so the harness is a local that lasts until
    // the test ends.
    engine::testing::EngineHarness harness;
    for (int kind : {0, 1, 6, 7, 8, 9, 10, 11, 15, 30, -1})
        EXPECT_EQ(MyObjectFactory::getObject(kind, 0, 1, nullptr), nullptr) << kind;

    // 1.5 and 0.5 are exact as floats, so the factors can be compared with EXPECT_EQ; being
    // different, they would also reveal a swap of the two axes.
    GameObject* plain = MyObjectFactory::getObject(12, 1.5f, 0.5f);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->objectType, 12);
    EXPECT_EQ(plain->getTag(), 0);
    EXPECT_EQ(plain->scaleFactorX, 1.5f);
    EXPECT_EQ(plain->scaleFactorY, 0.5f);
}

} // namespace
