// Easing curves: pinned ends, their characteristic shapes, and eased actions ending on goal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ActionTestSupport.h"
#include "engine/ActionEase.h"
#include "engine/ActionsInterval.h"
#include "engine/Node.h"

namespace {

// One row of the table below. Curves that take a second argument are wrapped in a lambda that
// fixes it, so all rows can be called with the progress alone.
struct Curve {
    std::string name;
    std::function<float(float)> f;
    bool overshoots; // goes above 1 on the way
};

const Curve curves[] = {
    {"bounceOut", engine::easing::bounceOut, false},
    {"elasticOut 0.3", [](float t) { return engine::easing::elasticOut(t, 0.3f); }, true},
    {"elasticOut 0.45", [](float t) { return engine::easing::elasticOut(t, 0.45f); }, true},
    {"easeIn 2", [](float t) { return engine::easing::easeIn(t, 2.0f); }, false},
    {"easeOut 3", [](float t) { return engine::easing::easeOut(t, 3.0f); }, false},
    {"sineOut", engine::easing::sineOut, false},
    {"backOut", engine::easing::backOut, true},
};

// The ends are compared exactly because an eased action lands on its goal only if its last
// progress is exactly 1. The samples between, 0.001 to 0.999, are searched for the peak.
TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (const Curve& curve : curves) {
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(curve.f(0.0f), 0.0f);
        EXPECT_EQ(curve.f(1.0f), 1.0f);
        float highest = 0.0f;
        for (int i = 1; i < 1000; ++i) highest = std::max(highest, curve.f(static_cast<float>(i) / 1000.0f));
        if (curve.overshoots) {
            // A real overshoot must pass 1.01, while the other curves may exceed 1 by no more than
            // float rounding.
            EXPECT_GT(highest, 1.01f);
        } else {
            EXPECT_LE(highest, 1.0f + 1e-6f);
        }
    }
}

// Progress 1 is the ground, touched at about t = 0.364, 0.727 and 0.909. Midway between the first
// two, at about 0.545, the curve has sprung back by roughly a quarter.
TEST(Easing, BounceOutTouchesTheGroundAtEachBounce) {
    for (float t : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        EXPECT_NEAR(engine::easing::bounceOut(t), 1.0f, 1e-5f) << t;
    }
    EXPECT_LT(engine::easing::bounceOut(1.5f / 2.75f), 0.76f);
}

class EasingAction : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
};

// The panel starts at y = 958.5 and falls by 639 to 319.5, the middle of the screen. One start
// step and 60 steps of 1/60 s make 61.
TEST_F(EasingAction, DialogDropEndsCentredOnTheLastFrame) {
    const float width = 1136.0f, height = 639.0f;
    engine::Node* panel = engine::Node::create();
    panel->setPosition(width / 2.0f, 1.5f * height);
    auto* drop = engine::EaseBounceOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, -height)));
    drop->startWithTarget(panel);
    EXPECT_EQ(actiontest::stepsUntilDone(drop, 1.0f / 60.0f), 61);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(width / 2.0f, height / 2.0f));
}

// Scaling from 0 to 1 makes the layer's scale equal to the eased progress, so the overshoot can be
// read from it directly.
TEST_F(EasingAction, ElasticScaleOvershootsThenSettlesOnOne) {
    engine::Node* layer = engine::Node::create();
    layer->setScale(0.0f);
    auto* grow = engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f));
    grow->startWithTarget(layer);
    float largest = 0.0f;
    // Spends the start tick, so the steps in the loop all move time forward.
    grow->step(0.0f);
    while (!grow->isDone()) {
        grow->step(0.02f);
        largest = std::max(largest, layer->getScale());
    }
    EXPECT_GT(largest, 1.1f);
    EXPECT_EQ(layer->getScale(), 1.0f);
}

// With nothing to wrap, create returns null instead of an action that would fail once started.
TEST_F(EasingAction, EaseWithoutAnActionIsRefused) {
    EXPECT_EQ(engine::EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(engine::EaseElasticOut::create(nullptr), nullptr);
}

} // namespace
