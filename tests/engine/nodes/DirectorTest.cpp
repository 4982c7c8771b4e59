// The director: scene changes and their lifecycle order, the frame step, the notification
// node, pausing and ending.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "EngineHarness.h"
#include "engine/ActionManager.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/DisplayStats.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/View.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// A scene that writes its lifecycle to a journal as "name:event". The entering events are logged
// after the base class has done its part and the leaving ones before, so an entry always falls
// while the scene is entered.
class JournalScene : public Scene {
public:
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        auto* scene = createNode<JournalScene>();
        scene->setName(std::move(name));
        scene->_journal = journal;
        return scene;
    }
    // Runs when the last reference goes, which can be as late as the harness's tear-down, so the
    // journal must still exist then. The name can still be read because the base classes are
    // destroyed after this body.
    ~JournalScene() override { log("released"); }
    void onEnter() override {
        Scene::onEnter();
        log("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log("enterDone");
    }
    void onExitTransitionDidStart() override {
        log("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log("exit");
        Scene::onExit();
    }
    void cleanup() override {
        log("cleanup");
        Scene::cleanup();
    }

private:
    void log(const char* event) {
        if (_journal) _journal->push_back(getName() + ":" + event);
    }
    // Null until create() sets it; log() then does nothing, so events before that point are not
    // recorded.
    std::vector<std::string>* _journal = nullptr;
};

} // namespace

TEST(Director, ReplacingASceneExitsAndReleasesTheOldOneBeforeTheNewOneEnters) {
    std::vector<std::string> journal; // outlives the harness, which logs its tear-down here
    EngineHarness h;
    h.director()->runWithScene(JournalScene::create("first", &journal));
    EXPECT_TRUE(journal.empty()); // scene changes happen in the frame step
    h.step();
    EXPECT_THAT(journal, ::testing::ElementsAre("first:enter", "first:enterDone"));

    journal.clear();
    h.director()->replaceScene(JournalScene::create("second", &journal));
    // replaceScene() only notes the change; until the next step the old scene stays the running
    // one.
    EXPECT_EQ(h.runningScene()->getName(), "first");
    h.step();
    // The old scene is gone completely, its destructor included, before the new one enters. No
    // pool or caller may still hold it at that point, or "first:released" would come later.
    EXPECT_THAT(journal, ::testing::ElementsAre("first:exitStart", "first:exit", "first:cleanup",
                                                "first:released", "second:enter", "second:enterDone"));
    EXPECT_EQ(h.runningScene()->getName(), "second");
}

TEST(Director, PushedScenesWaitWithoutCleanupAndComeBackOnPop) {
    std::vector<std::string> journal; // outlives the harness, which logs its tear-down here
    EngineHarness h;
    h.runScene(JournalScene::create("base", &journal));
    journal.clear();
    h.director()->pushScene(JournalScene::create("top", &journal));
    h.step();
    // The base scene leaves the stage but gets neither cleanup nor release, since it has to come
    // back as it was.
    EXPECT_THAT(journal, ::testing::ElementsAre("base:exitStart", "base:exit", "top:enter", "top:enterDone"));
    journal.clear();
    h.director()->popScene();
    h.step();
    // The popped scene takes the full way out, as a replaced one does, and the base scene then
    // enters again with the same two calls as the first time.
    EXPECT_THAT(journal, ::testing::ElementsAre("top:exitStart", "top:exit", "top:cleanup", "top:released",
                                                "base:enter", "base:enterDone"));
}

TEST(Director, ReplacingAScenePushedThisFrameLeavesTheSceneBeneathUncleaned) {
    std::vector<std::string> journal; // outlives the harness, which logs its tear-down here
    EngineHarness h;
    h.runScene(JournalScene::create("base", &journal));
    journal.clear();
    h.director()->pushScene(JournalScene::create("pushed", &journal));
    // No step runs between the two calls, so the replacement must apply to the scene just pushed
    // and not to the one still running.
    h.director()->replaceScene(JournalScene::create("top", &journal));
    h.step();
    // Only the base scene is looked at here: the test leaves open whether "pushed" is ever
    // entered.
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("base:cleanup")));
    journal.clear();
    // Popping "top" must uncover the base scene, which shows that the replacement took the pushed
    // scene's place on the stack.
    h.director()->popScene();
    h.step();
    EXPECT_THAT(journal, ::testing::ElementsAre("top:exitStart", "top:exit", "top:cleanup", "top:released",
                                                "base:enter", "base:enterDone"));
}

TEST(Director, EndingExitsTheSceneAndEndsTheView) {
    std::vector<std::string> journal; // outlives the harness, which logs its tear-down here
    EngineHarness h;
    h.runScene(JournalScene::create("only", &journal));
    journal.clear();
    // Like a scene change, ending is carried out by the following step, which takes the scene
    // through its whole exit before the checks below.
    h.director()->end();
    h.step();
    EXPECT_THAT(journal,
                ::testing::ElementsAre("only:exitStart", "only:exit", "only:cleanup", "only:released"));
    EXPECT_TRUE(h.director()->isEnded());
    EXPECT_TRUE(h.view()->isEnded());
    EXPECT_TRUE(h.backend().isQuit());
}

TEST(Director, TheAutoreleasePoolIsDrainedAtTheEndOfEachFrame) {
    EngineHarness h;
    h.runScene(Scene::create());
    Node* kept = Node::create();
    kept->retain();
    // Nothing but the pool owns this node, so draining frees it, while the retained one above
    // survives.
    Node::create();
    EXPECT_TRUE(AutoreleasePool::current().contains(kept));
    h.step();
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    // The count was 2, one from the pool and one from retain(); the drain takes back the pool's.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST(Director, NotificationNodeIsDrawnAboveTheSceneAndSurvivesSceneChanges) {
    EngineHarness h;
    h.runScene(Scene::create());
    Node* toast = Node::create();
    toast->setName("toast");
    h.director()->setNotificationNode(toast);
    // Not part of any scene: its actions go to the action manager unpaused.
    h.director()->getActionManager()->addAction(MoveBy::create(1.0f, Vec2(0, -100)), toast, false);
    h.step();
    ASSERT_FALSE(h.lastFrame().getVisits().empty());
    // Visits are listed in drawing order, so the last one lies on top.
    EXPECT_EQ(h.lastFrame().getVisits().back().node, toast);

    h.runScene(Scene::create());
    // Thirty steps of 1/30 s cover the one-second move whatever time passed before, and a finished
    // MoveBy stays at its end, so the position is -100 even though the scene changed midway.
    h.step(30, 1.0f / 30.0f);
    EXPECT_EQ(h.director()->getNotificationNode(), toast);
    EXPECT_EQ(h.lastFrame().getVisits().back().node, toast);
    EXPECT_NEAR(toast->getPositionY(), -100.0f, 1e-3f);
}

TEST(Director, ANotificationNodeReplacedWhileItsActionsRunKeepsRunningThem) {
    EngineHarness h;
    h.runScene(Scene::create());
    Node* first = Node::create();
    int cleared = 0;
    h.director()->setNotificationNode(first);
    // The action belongs to the first node but clears whichever notification node is set when it
    // fires.
    h.director()->getActionManager()->addAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                             ++cleared;
                             h.director()->setNotificationNode(nullptr);
                         })),
        first, false);
    // Ten steps of 0.05 s must leave the callback still to come. Had it fired already, the node
    // set next would stay in place and the null check at the end would fail.
    h.step(10, 0.05f);
    h.director()->setNotificationNode(Node::create());
    // Another 0.6 s takes the delay past its end, although its node is no longer the notification
    // node.
    h.step(12, 0.05f);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(h.director()->getNotificationNode(), nullptr);
}

TEST(Director, PausingStopsUpdatesAndActionsButNotTheMainThreadQueue) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int updates = 0;
    node->schedule([&](float) { ++updates; }, "tick");
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    h.director()->pause();
    bool ran = false;
    // Queued before the paused steps, so it can only run if the queue is served while the director
    // is paused.
    Scheduler::performFunctionInMainThread([&] { ran = true; });
    h.step(5);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_TRUE(ran);
    h.director()->resume();
    h.step();
    // One update and not six: the five paused steps are not made up for after resuming.
    EXPECT_EQ(updates, 1);
}

TEST(Director, AStoppedFrameLoopDoesNothing) {
    EngineHarness h;
    h.runScene(Scene::create());
    int updates = 0;
    h.runningScene()->schedule([&](float) { ++updates; }, "tick");
    h.director()->stopAnimation();
    h.step(3);
    EXPECT_EQ(updates, 0);
    h.director()->startAnimation();
    h.step(3);
    // Three and not six, because steps taken while the loop is stopped are lost, not saved up.
    EXPECT_EQ(updates, 3);
}

TEST(Director, FrameInputFromTheBackendIsDispatchedBeforeUpdates) {
    EngineHarness h;
    h.runScene(Scene::create());
    std::vector<std::string> order;
    h.runningScene()->schedule([&](float) { order.push_back("update"); }, "tick");
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        order.push_back("key " + std::to_string(static_cast<int>(code)));
    };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, h.runningScene());
    // The input waits in the backend until the step polls it, so both entries in the list come
    // from the same frame.
    h.backend().inject(KeyReleasedInput{EventKeyboard::KeyCode::KEY_BACK});
    h.step();
    // 6 is the numeric value of KEY_BACK.
    EXPECT_THAT(order, ::testing::ElementsAre("key 6", "update"));
}

TEST(Director, TheHeadlessBackendCapturesABlankFrameOfTheWindowSizeOnceOneWasDrawn) {
    EngineHarness h(Size(320, 200));
    Image image;
    // No frame has been drawn yet, so there is nothing to capture.
    EXPECT_FALSE(h.backend().captureFrame(image));
    h.runScene(Scene::create());
    // No step of its own is needed here, since runScene() already draws a frame.
    ASSERT_TRUE(h.backend().captureFrame(image));
    EXPECT_EQ(image.getWidth(), 320);
    EXPECT_EQ(image.getHeight(), 200);
}

TEST(Director, OverlaysAreDrawnAboveTheNotificationNodeAndGoWithTheDirector) {
    EngineHarness h;
    h.runScene(Scene::create());
    Node* toast = Node::create();
    h.director()->setNotificationNode(toast);
    Node* card = Node::create();
    card->setName("card");
    h.director()->addOverlay(card);
    h.director()->addOverlay(card); // once only
    h.step();
    const auto& visits = h.lastFrame().getVisits();
    // Stops the test here if there are fewer than two visits, as the index size() - 2 below would
    // wrap around.
    ASSERT_GE(visits.size(), 2u);
    EXPECT_EQ(visits.back().node, card);
    EXPECT_EQ(visits[visits.size() - 2].node, toast);

    // The test's own reference keeps the card alive after its removal, so that its count can be
    // read.
    card->retain();
    h.director()->removeOverlay(card);
    h.step();
    EXPECT_EQ(h.lastFrame().getVisits().back().node, toast);
    // Only the test's reference is left, so the director has given up its own, and the second
    // addOverlay() did not leave another behind.
    EXPECT_EQ(card->getReferenceCount(), 1u);
    card->release();
}

TEST(Director, DisplayStatsShowTheFrameRateAndAFramesCostInTheCornerAboveAll) {
    EngineHarness h;
    h.runScene(Scene::create());
    h.director()->setNotificationNode(Node::create());
    h.director()->setDisplayStats(true);
    DisplayStats* stats = h.director()->getDisplayStats();
    ASSERT_NE(stats, nullptr);
    // Before the first measurement both figures are zero, already in their final format: one
    // decimal for the rate, two for the cost.
    EXPECT_EQ(stats->text(), "0.0 fps\n0.00 ms a frame");
    // Figures come once half a second of frames is over.
    for (int i = 0; i < 3; ++i) {
        // The figures follow the real clock, hence the sleeps: three of 300 ms make 0.9 s, well
        // over the half second needed.
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    h.step();
    EXPECT_GT(stats->framesPerSecond(), 0.0);
    EXPECT_GT(stats->frameMilliseconds(), 0.0);
    // The pattern has to match the whole text. It fixes the number of decimals but not the
    // figures, which depend on the machine.
    EXPECT_THAT(stats->text(), ::testing::MatchesRegex("[0-9]+\\.[0-9] fps\n[0-9]+\\.[0-9][0-9] ms a frame"));
    // Drawn after everything else (its plate and text last), from the bottom-left corner.
    const auto& visits = h.lastFrame().getVisits();
    // Finds where the stats node itself is visited; its children follow it.
    const auto at =
        std::find_if(visits.begin(), visits.end(), [stats](const auto& v) { return v.node == stats; });
    ASSERT_NE(at, visits.end());
    // From there to the end of the frame only the node and its direct children may appear, so
    // nothing is drawn over them.
    for (auto rest = at; rest != visits.end(); ++rest)
        EXPECT_EQ(rest->node->getParent() == stats || rest->node == stats, true);
    EXPECT_EQ(stats->getPosition(), Vec2::ZERO);

    h.director()->setDisplayStats(false);
    EXPECT_FALSE(h.director()->isDisplayStats());
    h.step();
    // The pointer is only compared, not followed, since the node may be gone once the stats are
    // switched off.
    for (const auto& visit : h.lastFrame().getVisits()) EXPECT_NE(visit.node, stats);
}
