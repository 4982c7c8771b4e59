// The scheduler: update order, interval timing, pause semantics, time scale, and the
// main-thread queue fed from other threads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineHarness.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// Records how often update ran and the sum of the dt it was handed, so a test can tell skipped
// frames (updates) apart from scaled time (total). It does not register itself: a test has to call
// scheduleUpdate before any frame reaches it.
class CountingNode : public Node {
public:
    static CountingNode* create() { return createNode<CountingNode>(); }
    void update(float dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    float total = 0.0f;
};

} // namespace

// Lower priorities run first and equal ones keep the order they were scheduled in. With priorities
// 5, -1, 5 and 0 for callbacks 0 to 3, that gives 1, 3, then 0 before 2.
TEST(Scheduler, UpdatesRunByPriorityThenSchedulingOrder) {
    EngineHarness h;
    Scheduler* scheduler = h.director()->getScheduler();
    std::vector<int> order;
    // Only the addresses matter here. Each element gives the scheduler a distinct target, and the
    // ints themselves are never read.
    int targets[4];
    scheduler->scheduleUpdate(&targets[0], 5, false, [&](float) { order.push_back(0); });
    scheduler->scheduleUpdate(&targets[1], -1, false, [&](float) { order.push_back(1); });
    scheduler->scheduleUpdate(&targets[2], 5, false, [&](float) { order.push_back(2); });
    scheduler->scheduleUpdate(&targets[3], 0, false, [&](float) { order.push_back(3); });
    h.step();
    EXPECT_THAT(order, ::testing::ElementsAre(1, 3, 0, 2));
}

TEST(Scheduler, IntervalCallbacksFireOnTimeWithRepeatAndDelay) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames; // of 0.1 s
        int expectedCalls;
    };
    // The first frame's time counts too. At 0.25 s, nine frames make 0.9 s, which passes 0.25, 0.5
    // and 0.75: three calls. At 0.05 s, two frames make 0.2 s: four calls, so one long frame may
    // fire a timer more than once. A repeat count excludes the first call, hence 2 gives three. A
    // 0.35 s delay is still pending after 0.3 s.
    const Case cases[] = {
        {"every frame", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, 5, 5},
        {"every 0.25 s", 0.25f, Scheduler::REPEAT_FOREVER, 0.0f, 9, 3},
        {"repeat 2 means three calls", 0.1f, 2, 0.0f, 10, 3},
        {"once after 0.35 s", 0.0f, 0, 0.35f, 3, 0},
        {"once after 0.35 s, later", 0.0f, 0, 0.35f, 10, 1},
        {"long frames catch up", 0.05f, Scheduler::REPEAT_FOREVER, 0.0f, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        scene->addChild(node);
        int calls = 0;
        node->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "timer");
        h.step(c.frames, 0.1f);
        EXPECT_EQ(calls, c.expectedCalls);
        // The callback refers to this iteration's calls, so the node must leave the scene before
        // that variable goes out of scope. Left on stage, a timer that repeats forever would write
        // to a dead local during the next case.
        node->removeFromParent();
    }
}

TEST(Scheduler, ACallbackMayUnscheduleItselfAndScheduleOthers) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int selfCalls = 0, laterCalls = 0;
    node->schedule(
        [&](float) {
            ++selfCalls;
            // The lambda goes on using its captures after this call, so the scheduler has to keep
            // a running callback alive until it returns, even one that has just been unscheduled.
            node->unschedule("self");
            node->schedule([&](float) { ++laterCalls; }, "later");
        },
        "self");
    // Frame 1 runs "self", which swaps itself for "later"; frames 2 and 3 run "later", giving one
    // call and two.
    h.step(3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 2); // starts the frame after it was scheduled
}

// A paused node's own update, callbacks and actions stop; its children's do not.
TEST(Scheduler, PausingANodeStopsOnlyItsOwnUpdatesAndActions) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    auto* parent = CountingNode::create();
    auto* child = CountingNode::create();
    parent->addChild(child);
    scene->addChild(parent);
    parent->scheduleUpdate();
    child->scheduleUpdate();
    int parentTimer = 0;
    parent->schedule([&](float) { ++parentTimer; }, "timer");
    parent->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    child->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    // Two frames before the pause give both nodes a count of 2 and a position to compare against.
    h.step(2, 0.1f);
    const Vec2 parentAt = parent->getPosition();
    const Vec2 childAt = child->getPosition();

    parent->pause();
    h.step(3, 0.1f);
    EXPECT_EQ(parent->updates, 2);
    EXPECT_EQ(parentTimer, 2);
    EXPECT_EQ(parent->getPosition(), parentAt);
    // The child ran in the two frames before the pause and the three during it: 2 + 3 = 5.
    EXPECT_EQ(child->updates, 5);
    EXPECT_GT(child->getPosition().x, childAt.x);

    parent->resume();
    h.step(1, 0.1f);
    // Paused frames are not made up on resume: the count goes from 2 to 3, not to 6.
    EXPECT_EQ(parent->updates, 3);
    EXPECT_GT(parent->getPosition().x, parentAt.x);
}

TEST(Scheduler, NodesOffStageAreNotUpdatedUntilTheyEnter) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    auto* node = CountingNode::create();
    node->retain(); // nothing else holds it until it is added
    // Scheduling off stage is remembered rather than refused. The two frames before addChild count
    // nothing, and the two after it count without a second scheduleUpdate.
    node->scheduleUpdate();
    h.step(2);
    EXPECT_EQ(node->updates, 0);
    scene->addChild(node);
    // The scene holds the node from here on, so the test gives its own reference back. Releasing
    // before addChild could destroy the node.
    node->release();
    h.step(2);
    EXPECT_EQ(node->updates, 2);
}

TEST(Scheduler, TimeScaleStretchesUpdatesAndActions) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    auto* node = CountingNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    h.director()->getScheduler()->setTimeScale(0.5f);
    h.step(11, 0.1f); // 10 frames of scaled time after the action's start tick
    // Eleven frames of 0.1 s at half speed make 0.55 s. The action spends its first frame
    // starting, so it advances 10 x 0.05 = 0.5 s of its 1 s, half of the 100 units.
    EXPECT_NEAR(node->total, 0.55f, 1e-4f);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
}

TEST(Scheduler, FunctionsPostedFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
    EngineHarness h;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Neither vector has a lock. That works only because the posted functions run inside h.step()
    // on this thread, which is the rule under test.
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            MainThreadQueue::instance().post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        posted = true;
    });
    // Joining first means all three posts are queued before the frame, so the order check does not
    // depend on thread timing.
    poster.join();
    ASSERT_TRUE(posted);
    EXPECT_TRUE(ran.empty()); // nothing runs before the frame
    h.step();
    EXPECT_THAT(ran, ::testing::ElementsAre(0, 1, 2));
    EXPECT_THAT(threads, ::testing::Each(mainThread));

    // What a drained function posts waits for the next frame.
    MainThreadQueue::instance().post([&] { MainThreadQueue::instance().post([&] { ran.push_back(9); }); });
    // This frame runs the outer function, which only posts the inner one, so ran still holds three
    // entries. The next frame appends the 9.
    h.step();
    EXPECT_EQ(ran.size(), 3u);
    h.step();
    EXPECT_EQ(ran.back(), 9);
}
