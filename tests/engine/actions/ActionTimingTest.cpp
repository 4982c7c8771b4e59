// When interval actions and their composites finish, and the progress they apply on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Node.h"

namespace {

using actiontest::Recorder;
using actiontest::stepsUntilDone;
using ::testing::ElementsAre;
using ::testing::FloatNear;

// The recorders and composites of a test live in the autorelease pool until TearDown. A Recorder
// keeps raw pointers, but its destructor touches just the destruction counter, not the log, so a
// log local to a test may go out of scope first.
class ActionTiming : public ::testing::Test {
protected:
    // Runs while the fixture's members are still alive, and keeps one test's actions from piling
    // up in the pool for the next.
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
    std::vector<float> log;
};

// The expected count is 1 + ceil(duration / dt). For 2.0 s at 0.7 s the counted time runs 0.7,
// 1.4, 2.1, so three steps follow the start tick and the total is 4.
struct FinishCase {
    float duration;
    float dt;
    int steps; // the start tick plus one step per dt until the duration is used up
};

// Several pairs, such as 0.3 / 0.1 and 0.9 / 0.3, divide evenly on paper but not in floats. They
// pin down that rounding neither adds a step nor drops one.
TEST_F(ActionTiming, IntervalFinishesOnTheStepThatUsesUpItsDuration) {
    const FinishCase cases[] = {
        {1.0f, 0.25f, 5}, {0.3f, 0.1f, 4}, {1.0f, 1.0f / 60.0f, 61}, {0.5f, 0.1f, 6},
        {0.9f, 0.3f, 4},  {2.0f, 0.7f, 4}, {0.0f, 0.1f, 1},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " dt " << c.dt);
        // The log is shared by the cases; without this, front() would still be the first case's
        // opening 0.
        log.clear();
        Recorder* action = Recorder::create(c.duration, &log);
        action->startWithTarget(nullptr);
        EXPECT_EQ(stepsUntilDone(action, c.dt), c.steps);
        ASSERT_FALSE(log.empty());
        // Exact on purpose: the last progress has to be 1 itself, not a quotient close to it, or
        // actions would stop just short of their goals.
        EXPECT_EQ(log.back(), 1.0f);
        // A zero duration is done in the start tick, whose single step must already report 1, so
        // there is no opening 0 to look for.
        if (c.duration > 0.0f) {
            EXPECT_EQ(log.front(), 0.0f);
        }
    }
}

// Counted time after the four steps is 0, 0.4, 0.8 and 1.2 s. The last value is cut to a progress
// of 1, and the 0.2 s beyond the duration remains readable as the overrun, the time a composite
// can hand to what follows.
TEST_F(ActionTiming, StartTickCountsNoTimeAndLastStepReportsOverrun) {
    Recorder* action = Recorder::create(1.0f, &log);
    action->startWithTarget(nullptr);
    action->step(0.4f); // start tick: dt ignored
    action->step(0.4f);
    action->step(0.4f);
    EXPECT_FALSE(action->isDone());
    action->step(0.4f);
    EXPECT_TRUE(action->isDone());
    EXPECT_NEAR(action->getOverrun(), 0.2f, 1e-6f);
    EXPECT_THAT(log, ElementsAre(0.0f, FloatNear(0.4f, 1e-6f), FloatNear(0.8f, 1e-6f), 1.0f));
    // Progress 1 must not be applied twice, so the log keeps its four entries.
    action->step(0.4f);
    EXPECT_EQ(log.size(), 4u) << "a finished action ignores further steps";
}

// Counted time is 0, 0.3, 0.6, 0.9, 1.2 s. At 0.3 the first child is at 0.3 / 0.5 = 0.6. At 0.6 it
// ends, and the second gets 0 and then 0.1 / 0.5 = 0.2 within the same step. At 0.9 the second is
// at 0.8, and at 1.2 it ends. Dropping the leftover would cost time at the boundary between
// children.
TEST_F(ActionTiming, SequenceCarriesLeftoverTimeIntoTheNextChild) {
    std::vector<float> first, second;
    auto* sequence =
        engine::Sequence::create(Recorder::create(0.5f, &first), Recorder::create(0.5f, &second));
    sequence->startWithTarget(nullptr);
    EXPECT_EQ(stepsUntilDone(sequence, 0.3f), 5);
    EXPECT_THAT(first, ElementsAre(0.0f, FloatNear(0.6f, 1e-5f), 1.0f));
    // The step that ends the first child starts the second and gives it the 0.1 s left over.
    EXPECT_THAT(second, ElementsAre(0.0f, FloatNear(0.2f, 1e-5f), FloatNear(0.8f, 1e-5f), 1.0f));
}

TEST_F(ActionTiming, SequenceFinishesLikeOneActionOfTheSummedDuration) {
    int calls = 0;
    // The closing nullptr ends the argument list and adds no child: the duration stays 0.3 + 0 +
    // 0.7. The other sequences here are built without it, so both forms have to work.
    auto* sequence =
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::CallFunc::create([&] { ++calls; }),
                                 engine::DelayTime::create(0.7f), nullptr);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getDuration(), 1.0f);
    sequence->startWithTarget(nullptr);
    // Start tick: no time is counted yet. The loop below brings the sequence to 0.2 s, one step
    // short of the call.
    sequence->step(0.1f);
    for (int step = 2; step <= 3; ++step) sequence->step(0.1f);
    EXPECT_EQ(calls, 0);
    sequence->step(0.1f); // 0.3 s: the delay ends, the call runs in the same step
    EXPECT_EQ(calls, 1);
    // Four steps have counted 0.3 s, so 0.7 s or seven steps remain. Together that is 11, the same
    // as a single action of 1 s at 0.1 s.
    EXPECT_EQ(stepsUntilDone(sequence, 0.1f), 7);
    EXPECT_EQ(calls, 1);
}

// Instants take no time, so the start tick has to run through the whole chain instead of spending
// one step on each child. The numbers pushed show that they still run in list order.
TEST_F(ActionTiming, SequenceOfInstantsRunsAllInTheStartTick) {
    std::vector<int> order;
    auto* sequence = engine::Sequence::create(engine::CallFunc::create([&] { order.push_back(1); }),
                                              engine::CallFunc::create([&] { order.push_back(2); }));
    sequence->startWithTarget(nullptr);
    EXPECT_EQ(stepsUntilDone(sequence, 0.1f), 1);
    EXPECT_THAT(order, ElementsAre(1, 2));
}

// A composite without anything to run is reported by a null result rather than by an object that
// finishes at once, so callers building from a list that may be empty have to check for it.
TEST_F(ActionTiming, EmptySequenceIsRefused) {
    EXPECT_EQ(engine::Sequence::create(nullptr), nullptr);
    EXPECT_EQ(engine::Spawn::createWithActions({}), nullptr);
    EXPECT_EQ(engine::Repeat::create(nullptr, 2), nullptr);
}

TEST_F(ActionTiming, RepeatRestartsItsActionAndCarriesLeftover) {
    auto* repeat = engine::Repeat::create(Recorder::create(0.4f, &log), 3);
    repeat->startWithTarget(nullptr);
    EXPECT_EQ(stepsUntilDone(repeat, 0.3f), 5);
    EXPECT_THAT(log, ElementsAre(0.0f, FloatNear(0.75f, 1e-5f), 1.0f, 0.0f, FloatNear(0.5f, 1e-5f), 1.0f,
                                 0.0f, FloatNear(0.25f, 1e-5f), 1.0f));
    EXPECT_EQ(repeat->getCompletedRuns(), 3u);
}

TEST_F(ActionTiming, RepeatRunsExactlyItsCount) {
    struct Case {
        unsigned times;
        float period;
        float dt;
    };
    // The cases include a period longer than dt, one equal to it, a period of zero where four runs
    // fit in the start tick, a dt of 1 s that must fit two 0.1 s runs in one step, and a count of
    // zero, which is done after one step without a call.
    for (const Case& c : {Case{1, 0.3f, 0.25f}, Case{3, 0.3f, 0.25f}, Case{5, 0.1f, 0.1f},
                          Case{4, 0.0f, 0.1f}, Case{2, 0.1f, 1.0f}, Case{0, 0.2f, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << c.times << " x " << c.period << " at dt " << c.dt);
        unsigned calls = 0;
        // The call sits behind the delay, so it counts finished runs, not started ones.
        auto* body = engine::Sequence::create(engine::DelayTime::create(c.period),
                                              engine::CallFunc::create([&] { ++calls; }));
        auto* repeat = engine::Repeat::create(body, c.times);
        repeat->startWithTarget(nullptr);
        const int steps = stepsUntilDone(repeat, c.dt);
        EXPECT_EQ(calls, c.times);
        // Done in the step in which times × period of time has been counted.
        const double total = static_cast<double>(c.times) * c.period;
        // For 3 × 0.3 s at 0.25 s: 0.9 / 0.25 = 3.6, rounded up to 4, plus the start tick gives 5.
        // The small subtraction stops a quotient a hair above a whole number from being rounded up
        // to an extra step.
        EXPECT_EQ(steps, 1 + static_cast<int>(std::ceil(total / c.dt - 1e-4)));
        // A further step after the end must not begin another run.
        repeat->step(c.dt);
        EXPECT_EQ(calls, c.times);
    }
}

TEST_F(ActionTiming, RepeatForeverIsNeverDoneAndKeepsItsRhythm) {
    int calls = 0;
    auto* forever = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { ++calls; })));
    forever->startWithTarget(nullptr);
    // 9.95 s hold 99 whole periods of 0.1 s and half of the next. The end lies midway between two
    // calls, so slight float drift cannot change the count, while losing leftover time at restarts
    // could.
    for (int i = 0; i < 200; ++i) {
        forever->step(0.05f);
        ASSERT_FALSE(forever->isDone());
    }
    EXPECT_EQ(calls, 99); // 199 × 0.05 s counted after the start tick
}

// An instant uses up no time, so restarting it for as long as time is left over would never end.
// One run per step is the bound, and the start tick counts as a step: five steps, five calls.
TEST_F(ActionTiming, RepeatForeverOfAnInstantRunsOncePerStep) {
    int calls = 0;
    auto* forever = engine::RepeatForever::create(engine::CallFunc::create([&] { ++calls; }));
    forever->startWithTarget(nullptr);
    for (int i = 0; i < 5; ++i) forever->step(0.1f);
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(forever->isDone());
}

// The short child logs 0, 0.5 and 1 and is done at 0.2 s, while the spawn goes on to 0.5 s: five
// counted steps and the start tick. A fourth entry in the short log would mean that a finished
// child had been updated again.
TEST_F(ActionTiming, SpawnIsDoneWhenItsLongestChildIs) {
    std::vector<float> shortLog, longLog;
    auto* spawn = engine::Spawn::create(Recorder::create(0.2f, &shortLog), Recorder::create(0.5f, &longLog));
    EXPECT_EQ(spawn->getDuration(), 0.5f);
    spawn->startWithTarget(nullptr);
    EXPECT_EQ(stepsUntilDone(spawn, 0.1f), 6);
    EXPECT_EQ(shortLog.size(), 3u) << "a finished child is not stepped again";
    EXPECT_EQ(shortLog.back(), 1.0f);
    EXPECT_EQ(longLog.back(), 1.0f);
}

TEST_F(ActionTiming, CompositeSurvivesItsOwnerDroppingItFromACallback) {
    // An owner stepping by hand replaces its action from the action's own callback.
    engine::Action* owned = nullptr;
    int destroyed = 0;
    // The callback gives up the last outside reference while the sequence is in the middle of its
    // step. The sequence has to keep itself alive until that step returns, as it still has the
    // recorder to run.
    auto* sequence = engine::Sequence::create(engine::CallFunc::create([&] {
                                                  owned->release();
                                                  owned = nullptr;
                                              }),
                                              Recorder::create(0.0f, nullptr, &destroyed));
    // This reference belongs to the owner and is the one the callback releases. The pool's own
    // references go when it is cleared below, which leaves the recorder held by the sequence
    // alone, so its destruction shows that of the sequence.
    sequence->retain();
    owned = sequence;
    engine::AutoreleasePool::current().clear(); // only the owner holds it now
    sequence->startWithTarget(nullptr);
    sequence->step(0.1f);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(destroyed, 1) << "the sequence finished its step, then went";
}

// The goals are compared exactly because many of them, such as 0.3 and -12.9, have no exact float
// form: start + delta × 1 could miss them by a rounding error.
TEST_F(ActionTiming, PropertyActionsLandExactlyOnTheirGoals) {
    engine::Node* node = engine::Node::create();
    node->setPosition(0.1f, 0.7f);
    node->setScale(0.3f);
    node->setRotation(350.0f);
    node->setOpacity(10);
    auto* all = engine::Spawn::create(
        engine::MoveTo::create(0.7f, engine::Vec2(0.3f, -12.9f)), engine::ScaleTo::create(0.7f, 1.7f, 0.2f),
        engine::RotateTo::create(0.7f, 20.0f), engine::FadeTo::create(0.7f, 200),
        engine::TintTo::create(0.7f, 1, 2, 3));
    all->startWithTarget(node);
    // Uses up the start tick without moving time, so the next step lands on exactly half of 0.7 s,
    // where the rotation is 350 + 30 / 2 = 365.
    all->step(0.0f);
    all->step(0.35f);
    EXPECT_FLOAT_EQ(node->getRotation(), 365.0f) << "350 to 20 turns 30 degrees clockwise";
    // 0.35 s remain, which is 21 steps of 1/60 s. No start tick is added, since it was spent
    // above.
    EXPECT_EQ(stepsUntilDone(all, 1.0f / 60.0f), 21);
    EXPECT_EQ(node->getPosition(), engine::Vec2(0.3f, -12.9f));
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 0.2f);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_EQ(node->getColor(), engine::Color3B(1, 2, 3));
}

// Two jumps share the one second, so each takes 0.5 s. The samples at 0.25 and 0.75 s fall on the
// peaks, those at 0.5 and 1 s on the landings. The last height is compared without tolerance,
// because the end has to be the goal itself.
TEST_F(ActionTiming, JumpRisesBetweenLandingsAndEndsOnTheLine) {
    engine::Node* node = engine::Node::create();
    node->setPosition(100.0f, 296.0f);
    auto* jump = engine::JumpTo::create(1.0f, engine::Vec2(300.0f, 296.0f), 100.0f, 2);
    jump->startWithTarget(node);
    std::vector<float> heights;
    jump->step(0.0f);
    for (int i = 0; i < 4; ++i) {
        jump->step(0.25f);
        heights.push_back(node->getPositionY() - 296.0f);
    }
    EXPECT_THAT(heights, ElementsAre(FloatNear(100.0f, 1e-3f), FloatNear(0.0f, 1e-3f),
                                     FloatNear(100.0f, 1e-3f), 0.0f));
    EXPECT_EQ(node->getPosition(), engine::Vec2(300.0f, 296.0f));
}

TEST_F(ActionTiming, MoveByAddsToWhereTheNodeIsWhenItStarts) {
    engine::Node* node = engine::Node::create();
    node->setPosition(568.0f, 958.5f);
    auto* move = engine::MoveBy::create(0.5f, engine::Vec2(0.0f, -639.0f));
    move->startWithTarget(node);
    stepsUntilDone(move, 0.1f);
    EXPECT_EQ(node->getPosition(), engine::Vec2(568.0f, 319.5f));
    // The reverse is a new action with the opposite offset, and it too starts from where the node
    // is: 958.5 - 639 = 319.5, then 319.5 + 639 = 958.5.
    auto* back = move->reverse();
    back->startWithTarget(node);
    stepsUntilDone(back, 0.1f);
    EXPECT_EQ(node->getPosition(), engine::Vec2(568.0f, 958.5f));
}

} // namespace
