// The action manager: frame timing, pause, release of finished actions, and changes made
// from inside an action's own step.
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/ActionManager.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace {

using actiontest::Recorder;

// Counts its destruction in an int owned by the test, which shows the very moment the last
// reference to the node goes. The destructor writes through the pointer, so that int must outlive
// the node.
struct ProbeNode : engine::Node {
    explicit ProbeNode(int* destroyed) : destroyed(destroyed) {}
    ~ProbeNode() override { ++*destroyed; }
    // The reference that new gives is handed to the autorelease pool. The node therefore dies at
    // the next drain unless a parent, an action manager or the test has retained it by then.
    static ProbeNode* create(int* destroyed) {
        auto* node = new ProbeNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    int* destroyed;
};

// Plays the end of a frame: objects whose only reference was the pool's are destroyed here. A test
// calls it midway to leave the manager or a parent as the sole owner.
void drainPool() {
    engine::AutoreleasePool::current().clear();
}

class ActionManagerTest : public ::testing::Test {
protected:
    // The manager goes first and the pool last, so whatever is autoreleased while the manager is
    // torn down is dropped by the same drain.
    void TearDown() override {
        manager->release();
        drainPool();
    }
    // Made with new, it starts with one reference, which TearDown gives back. gtest builds a new
    // fixture for each test, so no actions carry over from one to the next.
    engine::ActionManager* manager = new engine::ActionManager();
};

// The first update only starts an action and passes no time. The times and positions here are
// exact in binary, which is why plain equality holds.
TEST_F(ActionManagerTest, ActionFinishesInTheFrameThatUsesUpItsDuration) {
    engine::Node* node = engine::Node::create();
    manager->addAction(engine::MoveTo::create(1.0f, engine::Vec2(100.0f, 0.0f)), node, false);
    // Frame 1 is the start tick; four frames of 0.25 s later the second is used up.
    for (float x : {0.0f, 25.0f, 50.0f, 75.0f}) {
        manager->update(0.25f);
        EXPECT_EQ(node->getPositionX(), x);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    }
    // The fifth update brings the elapsed time to 1.0 s: the node lands on the goal and the action
    // leaves the manager in that same frame, not one later.
    manager->update(0.25f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

// Runs a sequence through the manager and its clone by bare step calls, and compares both nodes
// exactly after each frame. The manager must add nothing of its own: no extra tick, no other time
// step, no late removal.
TEST_F(ActionManagerTest, RunningByTheManagerEqualsSteppingByHand) {
    engine::Node* managed = engine::Node::create();
    engine::Node* byHand = engine::Node::create();
    std::vector<engine::Node*> called;
    auto* action = engine::Sequence::create(
        engine::MoveBy::create(0.3f, engine::Vec2(30.0f, 0.0f)),
        engine::JumpBy::create(0.4f, engine::Vec2(10.0f, 0.0f), 50.0f, 2),
        engine::RotateBy::create(0.2f, 90.0f), engine::Repeat::create(engine::ScaleBy::create(0.1f, 1.1f), 3),
        engine::CallFuncN::create([&](engine::Node* node) { called.push_back(node); }));
    // Cloned before either one starts, so both begin from the same unused state. The clone carries
    // the same callback and reports into the same vector.
    engine::Action* copy = action->clone();
    // The test becomes an owner of the clone, since the manager is never given it; the release at
    // the end balances this.
    copy->retain();
    manager->addAction(action, managed, false);
    copy->startWithTarget(byHand);
    int frames = 0;
    // The cap of 1000 frames ends the loop if the action should never finish; the frame count
    // below then fails instead of the test hanging.
    while (manager->getNumberOfRunningActionsInTarget(managed) > 0 && frames < 1000) {
        manager->update(1.0f / 30.0f);
        copy->step(1.0f / 30.0f);
        ++frames;
        ASSERT_EQ(managed->getPosition(), byHand->getPosition()) << "frame " << frames;
        ASSERT_EQ(managed->getRotation(), byHand->getRotation()) << "frame " << frames;
        ASSERT_EQ(managed->getScale(), byHand->getScale()) << "frame " << frames;
        ASSERT_EQ(manager->getNumberOfRunningActionsInTarget(managed) == 0, copy->isDone())
            << "frame " << frames;
    }
    EXPECT_EQ(frames, 1 + 36); // 1.2 s at 30 frames a second, after the start tick
    // CallFuncN passes the node its own action runs on. The managed node comes first because the
    // manager is updated before the clone is stepped.
    EXPECT_EQ(called, (std::vector<engine::Node*>{managed, byHand}));
    copy->release();
}

// After the start tick and two steps of 0.1 s both nodes stand at 20. Five more frames take the
// other one to 70 while the paused one stays, and one frame after resuming it is at 30, not at 80.
TEST_F(ActionManagerTest, PausedTargetStandsStillAndResumesWhereItWas) {
    engine::Node* paused = engine::Node::create();
    engine::Node* other = engine::Node::create();
    manager->addAction(engine::MoveBy::create(1.0f, engine::Vec2(100.0f, 0.0f)), paused, false);
    manager->addAction(engine::MoveBy::create(1.0f, engine::Vec2(100.0f, 0.0f)), other, false);
    for (int i = 0; i < 3; ++i) manager->update(0.1f);
    manager->pauseTarget(paused);
    EXPECT_TRUE(manager->isTargetPaused(paused));
    for (int i = 0; i < 5; ++i) manager->update(0.1f);
    EXPECT_FLOAT_EQ(paused->getPositionX(), 20.0f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 70.0f);
    manager->resumeTarget(paused);
    manager->update(0.1f);
    EXPECT_FLOAT_EQ(paused->getPositionX(), 30.0f) << "no time is lost or gained over the pause";
}

// Updates during the pause do not even use up the start tick. After the resume the first update
// starts the action and the second moves it by 10; had the tick been spent earlier, x would be 20.
TEST_F(ActionManagerTest, ActionAddedPausedWaitsForResume) {
    engine::Node* node = engine::Node::create();
    manager->addAction(engine::MoveBy::create(1.0f, engine::Vec2(100.0f, 0.0f)), node, true);
    for (int i = 0; i < 5; ++i) manager->update(0.1f);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    manager->resumeTarget(node);
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionManagerTest, FinishedActionsAreReleasedAndTheirTargetLetGo) {
    int destroyed = 0;
    engine::Node* node = engine::Node::create();
    // The test's own reference keeps the node readable to the end. Once the pool is drained the
    // count is 2: this one and the manager's.
    node->retain();
    manager->addAction(Recorder::create(0.2f, nullptr, &destroyed), node, false);
    drainPool();
    EXPECT_EQ(node->getReferenceCount(), 2u) << "the manager holds the target while it has actions";
    // Start tick, 0.1 s, 0.2 s: the third update finishes the action, and the manager, its last
    // owner, destroys it without waiting for a drain.
    for (int i = 0; i < 3; ++i) manager->update(0.1f);
    EXPECT_EQ(destroyed, 1);
    // The target is let go through the pool, unlike the action, so its count is read only after a
    // drain.
    drainPool();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

// The callbacks add 1 and 10, so the sum tells which of them ran and how often: 11 is once each,
// 21 would be the sequence's twice. Twenty frames are far more than either needs, which gives a
// repeat time to show.
TEST_F(ActionManagerTest, CallFuncRunsOnce) {
    engine::Node* node = engine::Node::create();
    int calls = 0;
    manager->addAction(engine::CallFunc::create([&] { ++calls; }), node, false);
    manager->addAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                engine::CallFunc::create([&] { calls += 10; })),
                       node, false);
    for (int i = 0; i < 20; ++i) manager->update(0.1f);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

// The callback removes the very sequence that is calling it, an action on another node, and then
// gives its own target a new action, all while the manager is in the middle of an update.
TEST_F(ActionManagerTest, ActionsChangedFromInsideACallbackAreSafe) {
    engine::Node* node = engine::Node::create();
    engine::Node* other = engine::Node::create();
    auto* otherMove = engine::MoveBy::create(1.0f, engine::Vec2(100.0f, 0.0f));
    manager->addAction(otherMove, other, false);
    manager->addAction(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, 100.0f)), node, false);
    manager->addAction(engine::Sequence::create(
                           engine::DelayTime::create(0.2f), engine::CallFunc::create([&] {
                               manager->removeAllActionsFromTarget(node);
                               manager->removeAction(otherMove);
                               manager->addAction(engine::MoveTo::create(0.1f, {5.0f, 5.0f}), node, false);
                           })),
                       node, false);
    // Leaves the manager as the owner of the actions, so the removals in the callback are not
    // cushioned by references still in the pool.
    drainPool();
    // The delay of 0.2 s runs out in the third update, so the callback fires in the last pass of
    // this loop.
    for (int i = 0; i < 3; ++i) manager->update(0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(other), 0u);
    // Read rather than written as a number, because the position depends on how far the upward
    // move got before it was removed.
    const engine::Vec2 whenReplaced = node->getPosition();
    manager->update(0.1f); // the new action's start tick
    EXPECT_EQ(node->getPosition(), whenReplaced);
    manager->update(0.1f);
    EXPECT_EQ(node->getPosition(), engine::Vec2(5.0f, 5.0f));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

// After the drain only the manager holds the node. The callback runs in the sixth update, the
// start tick plus five of 0.1 s, and the node outlives even that frame: the manager's reference
// ends with the next drain.
TEST_F(ActionManagerTest, TargetOutlivesItsOwnerUntilItsActionsAreDone) {
    int destroyed = 0;
    ProbeNode* toast = ProbeNode::create(&destroyed);
    int calls = 0;
    manager->addAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([&] { ++calls; })),
        toast, false);
    drainPool(); // whoever made it has let it go
    for (int i = 0; i < 6; ++i) manager->update(0.1f);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(calls, 1);
    drainPool();
    EXPECT_EQ(destroyed, 1);
}

// The untagged action is there to show that removal by tag takes one action and not all of the
// target's. No update runs, so neither can finish by itself.
TEST_F(ActionManagerTest, TagsFindAndRemoveOneAction) {
    engine::Node* node = engine::Node::create();
    auto* tagged = engine::DelayTime::create(1.0f);
    tagged->setTag(7);
    manager->addAction(engine::DelayTime::create(1.0f), node, false);
    manager->addAction(tagged, node, false);
    EXPECT_EQ(manager->getActionByTag(7, node), tagged);
    EXPECT_EQ(manager->getActionByTag(8, node), nullptr);
    manager->removeActionByTag(7, node);
    EXPECT_EQ(manager->getActionByTag(7, node), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
}

// A null on either side makes addAction do nothing. The closing update checks that no half-made
// entry was left behind to be stepped.
TEST_F(ActionManagerTest, NullActionOrTargetIsRefused) {
    engine::Node* node = engine::Node::create();
    manager->addAction(nullptr, node, false);
    manager->addAction(engine::DelayTime::create(1.0f), nullptr, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    manager->update(0.1f);
}

// Through the director's manager, as Node::runAction and Node::cleanup use it.
class ActionManagerNodeActions : public ::testing::Test {
protected:
    // The director is one shared instance, so it is reset to keep its manager and actions from
    // reaching the next test.
    void TearDown() override { engine::Director::reset(); }
};

// The child cuts itself out of the tree and drops its actions from within its own sequence. The
// step under way still runs to its end, so the callback after the removal is called once, and the
// child lives until the pool is drained.
TEST_F(ActionManagerNodeActions, NodeRemovingItselfWithCleanupFromItsOwnSequenceIsSafe) {
    int destroyed = 0;
    engine::Node* parent = engine::Node::create();
    parent->retain();
    ProbeNode* child = ProbeNode::create(&destroyed);
    parent->addChild(child);
    parent->onEnter();
    int after = 0;
    child->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::CallFuncN::create([](engine::Node* node) { node->removeFromParentAndCleanup(true); }),
        engine::CallFunc::create([&] { ++after; }), engine::MoveBy::create(0.5f, engine::Vec2(10.0f, 0.0f))));
    // From here the child is held by its parent and by the manager, and its removal in the second
    // update takes away both.
    drainPool();
    engine::ActionManager* director = engine::Director::getInstance()->getActionManager();
    for (int i = 0; i < 3; ++i) director->update(0.1f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(destroyed, 0) << "kept until the frame is over";
    EXPECT_EQ(director->getNumberOfRunningActionsInTarget(child), 0u);
    EXPECT_EQ(after, 1) << "the step that removed it ran to its end";
    drainPool();
    EXPECT_EQ(destroyed, 1);
    // The child no longer exists, so this update would touch freed memory if the manager still had
    // an entry for it.
    director->update(0.1f);
    parent->onExit();
    parent->release();
}

} // namespace
