// Path and Bezier movement as the objects run them: speed, corners, heading, facing, arrival.
#include "objects/MoveByPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "ObjectTestSupport.h"
#include "engine/Node.h"
#include "objects/GameObject.h"
#include "objects/MoveByBezier.h"
#include "objects/OnMoveListener.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct RecordingListener : OnMoveListener {
    void onFinishMove() override { ++finished; }
    void onRotote(float heading) override { headings.push_back(heading); }
    void onFlip(bool flipped) override { flips.push_back(flipped); }
    int finished = 0;
    std::vector<float> headings;
    std::vector<bool> flips;
};

// Updates until the object retires; the number of updates it took.
int updatesUntilFinished(GameObject* object, float dt = kFrame, int limit = 10000) {
    int updates = 0;
    while (object->objectState != GameObject::kStateFinished && updates < limit) {
        object->update(dt);
        ++updates;
    }
    return updates;
}

using MoveByPathTest = ObjectTest;

TEST_F(MoveByPathTest, ThreeHundredUnitsAtSixHundredTakeHalfASecond) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        GameObject* object = GameObject::create();
        const float end = 300 * scale;
        object->applyPathMoveToEnemy({"{0,100}", pointToString(end, 100)}, scale, 600, 0);
        ASSERT_EQ(object->actions.size(), 1u);
        EXPECT_FLOAT_EQ(static_cast<MoveByPath*>(object->actions[0])->getDuration(), 0.5f);
        EXPECT_EQ(object->moveSpeed, 600);
        EXPECT_EQ(object->getPosition(), engine::Vec2(0, 100)); // placed on point 0 at the start

        for (int i = 0; i < 15; ++i) object->update(kFrame);
        EXPECT_NEAR(object->getPositionX(), end / 2, 0.01f); // constant speed

        // The start tick counts no time: 30 more frames of 1/60 s use up the 0.5 s.
        EXPECT_EQ(15 + updatesUntilFinished(object), 31);
        EXPECT_FLOAT_EQ(object->getPositionX(), end);
    }
}

TEST_F(MoveByPathTest, CornersAreNotRoundedAndEmptySegmentsArePassedOver) {
    GameObject* object = GameObject::create();
    // 200 units in 2 s: 100 units per second of step time.
    object->applyPathMoveToEnemy({"{0,0}", "{100,0}", "{100,0}", "{100,100}"}, 1, 600, 2.0f);
    object->update(0.6f);
    EXPECT_TRUE(object->getPosition().equals({60, 0}));
    object->update(0.6f);
    EXPECT_TRUE(object->getPosition().equals({100, 20}));
    object->update(5.0f);
    EXPECT_EQ(object->objectState, GameObject::kStateFinished);
    EXPECT_TRUE(object->getPosition().equals({100, 20})); // the finishing step does not move
}

TEST_F(MoveByPathTest, HeadingAndFacingReflectTheSegmentReachedInThePreviousStep) {
    engine::Node* target = engine::Node::create();
    const PathPoint points[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    MoveByPath* move = MoveByPath::create(3.0f, points, 4); // 100 units per second
    RecordingListener listener;
    move->setListener(&listener);
    move->startWithTarget(target);
    move->step(0.6f); // reports segment 1, then moves to (60, 0)
    move->step(0.6f); // reports segment 1, then passes the corner to (100, 20)
    move->step(0.6f); // reports segment 2 (upwards: -90 clockwise)
    move->step(1.0f); // reports segment 2, passes the corner to (20, 100)
    move->step(0.1f); // reports segment 3 (leftwards)
    const std::vector<float> expected{0, 0, -90, -90, -180};
    ASSERT_EQ(listener.headings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(listener.headings[i], expected[i], 1e-3f) << i;
    EXPECT_TRUE(target->getPosition().equals({10, 100}));
    EXPECT_EQ(listener.flips, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(listener.finished, 0);
    move->step(1.0f);
    EXPECT_EQ(listener.finished, 1);
    move->step(1.0f); // a finished movement is told once
    EXPECT_EQ(listener.finished, 1);
}

TEST_F(MoveByPathTest, AnObjectFacesLeftFromItsFirstStepOnALeftwardPath) {
    GameObject* object = GameObject::create();
    object->applyPathMoveToEnemy({"{500,300}", "{100,300}"}, 1, 600, 0);
    EXPECT_FALSE(object->isFlippedX());
    object->update(kFrame);
    EXPECT_TRUE(object->isFlippedX());
}

TEST_F(MoveByPathTest, AReversedListIsTravelledBackwards) {
    GameObject* object = GameObject::create();
    object->pathReversed = true;
    object->applyPathMoveToEnemy({"{0,50}", "{100,50}", "{300,50}"}, 1, 600, 0);
    EXPECT_EQ(object->getPosition(), engine::Vec2(300, 50));
    float lastX = 300;
    bool monotonic = true;
    while (object->objectState != GameObject::kStateFinished) {
        object->update(kFrame);
        monotonic = monotonic && object->getPositionX() <= lastX;
        lastX = object->getPositionX();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_FLOAT_EQ(object->getPositionX(), 0);
}

TEST_F(MoveByPathTest, ABezierWithAllPointsEqualArrivesOnItsFirstUpdate) {
    GameObject* object = GameObject::create();
    object->applyBezierToEnemy({"{5,5}", "{5,5}", "{5,5}", "{5,5}"}, 1, 100);
    EXPECT_EQ(object->objectState, GameObject::kStateInPlay);
    object->update(kFrame);
    EXPECT_EQ(object->objectState, GameObject::kStateFinished);
}

TEST_F(MoveByPathTest, ABezierRunsItsLengthAtTheSpeedAndEndsOnTheLastPoint) {
    GameObject* object = GameObject::create();
    // A straight curve 300 long (control points evenly spaced): 3 s at 100.
    object->applyBezierToEnemy({"{300,0}", "{200,0}", "{100,0}", "{0,0}"}, 2, 100);
    auto* move = static_cast<MoveByBezier*>(object->actions[0]);
    EXPECT_NEAR(move->getDuration(), 3.0f, 0.01f);
    object->update(kFrame); // the start tick: still on p0, nothing to face yet
    object->update(kFrame);
    EXPECT_TRUE(object->isFlippedX()); // leftwards
    for (int i = 0; i < 89; ++i) object->update(kFrame);
    EXPECT_NEAR(object->getPositionX(), 150, 0.5f);
    updatesUntilFinished(object);
    EXPECT_EQ(object->getPosition(), engine::Vec2(0, 0));
}

TEST_F(MoveByPathTest, ABezierAsksForFourPoints) {
    GameObject* object = GameObject::create();
    object->applyBezierToEnemy({"{0,0}", "{1,1}"}, 1, 100);
    EXPECT_TRUE(object->actions.empty());
}

} // namespace
