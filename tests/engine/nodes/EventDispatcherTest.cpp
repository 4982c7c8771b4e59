// Event dispatch: priorities, swallowing, menus before whole-set listeners, listeners paused
// and removed with their nodes, and changes made from inside callbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// Feeds simulated touches, keys and custom events through the engine's dispatcher and checks who
// hears them and in what order. Each test first builds an EngineHarness and then works with the
// dispatcher of the shared Director; apart from the custom-event test, each also runs a scene
// before it adds listeners. Callbacks append to one log or count their calls, so the order of
// entries is the order of delivery. They capture those locals by reference, so no event may reach
// them once the locals are gone.
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// A one-by-one listener on `node` that records "name:phase" and claims when told to.
EventListenerTouchOneByOne* recordSingle(Node* node, const std::string& name, std::vector<std::string>& log,
                                         bool claim, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The name is copied because the caller's string may be a temporary that is gone when a touch
    // arrives. The log is captured by reference, so it must outlive the listener's last event.
    listener->onTouchBegan = [&log, name, claim](Touch*, Event*) {
        log.push_back(name + ":began");
        return claim;
    };
    listener->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + ":ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

// Logs the number of touches at the start, since swallowed touches are missing from the set this
// listener is given. With a null node the listener is returned unregistered, and adding it is left
// to the caller.
EventListenerTouchAllAtOnce* recordAll(Node* node, const std::string& name, std::vector<std::string>& log) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&log, name](const std::vector<Touch*>& touches, Event*) {
        log.push_back(name + ":began x" + std::to_string(touches.size()));
    };
    listener->onTouchesEnded = [&log, name](const std::vector<Touch*>&, Event*) {
        log.push_back(name + ":ended");
    };
    if (node) {
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    return listener;
}

// The rectangle matters for delivery just where a callback tests the touch against its node. The
// listeners from recordSingle and recordAll do not; for them the box supplies a place in the draw
// order.
Node* box(Node* parent, const Rect& rect, int z = 0) {
    Node* node = Node::create();
    node->setPosition(rect.origin);
    node->setContentSize(rect.size);
    parent->addChild(node, z);
    return node;
}

} // namespace

// Scene-graph listeners rank between negative and positive fixed priorities. Among themselves they
// run in reverse draw order: back (z 1) is drawn first, then frontChild, whose z of -1 puts it
// under its parent, then front (z 2), so they hear the touch as front, frontChild, back. No
// callback claims it, so it travels the whole chain.
TEST(EventDispatcher, SceneGraphListenersRunTopmostFirstBetweenFixedPriorities) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    Node* back = box(scene, Rect(0, 0, 10, 10), 1);
    Node* front = box(scene, Rect(0, 0, 10, 10), 2);
    Node* frontChild = box(front, Rect(0, 0, 10, 10), -1); // drawn before its parent
    recordSingle(back, "back", log, false, false);
    recordSingle(frontChild, "frontChild", log, false, false);
    recordSingle(front, "front", log, false, false);
    auto* early = EventListenerTouchOneByOne::create();
    early->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("fixed-1:began");
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(early, -1);
    auto* late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("fixed+1:began");
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(late, 1);
    h.touchBegan(Vec2(5, 5));
    EXPECT_THAT(log, ::testing::ElementsAre("fixed-1:began", "front:began", "frontChild:began", "back:began",
                                            "fixed+1:began"));
}

TEST(EventDispatcher, AClaimedSwallowedTouchReachesNoLaterListenerAndEndsAtTheClaimer) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    recordAll(scene, "whole", log);
    Node* back = box(scene, Rect(0, 0, 10, 10), 1);
    Node* front = box(scene, Rect(0, 0, 10, 10), 2);
    recordSingle(back, "back", log, true, false);
    // front claims and swallows, so the touch stops before back and is taken out of the set for
    // whole. Its end then goes to front alone.
    recordSingle(front, "front", log, true, true);
    h.tap(Vec2(5, 5));
    EXPECT_THAT(log, ::testing::ElementsAre("front:began", "front:ended"));

    // Claimed without swallowing: later listeners still see it.
    log.clear();
    front->removeFromParent();
    h.tap(Vec2(5, 5));
    EXPECT_THAT(log, ::testing::ElementsAre("back:began", "whole:began x1", "back:ended", "whole:ended"));
}

TEST(EventDispatcher, OnlySwallowedTouchesAreTakenFromTheWholeSet) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    recordAll(scene, "whole", log);
    Node* button = box(scene, Rect(0, 0, 100, 100), 1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims only touches inside its node.
    listener->onTouchBegan = [&](Touch* touch, Event* event) {
        // The current target is the node the listener was registered with, here button, so the
        // touch can be tested in that node's own space.
        Node* target = event->getCurrentTarget();
        const Vec2 local = target->convertTouchToNodeSpace(touch);
        return Rect(Vec2::ZERO, target->getContentSize()).containsPoint(local);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    // Touch 0 at (50, 50) lies in the 100 × 100 button and is swallowed. Touch 1 at (500, 50) is
    // outside, the callback returns false, and whole gets a set of one. Had touch 0 leaked
    // through, there would be a second entry.
    h.touchBegan(Vec2(50, 50), 0);
    h.touchBegan(Vec2(500, 50), 1);
    EXPECT_THAT(log, ::testing::ElementsAre("whole:began x1"));
}

TEST(EventDispatcher, AMenuClaimsItsTouchesBeforeWholeSetListenersAndActivatesOnRelease) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    // The whole-set listener sits on a layer drawn above the menu: menus still go first.
    Layer* top = Layer::create();
    scene->addChild(top, 5);
    recordAll(top, "whole", log);
    const std::string picture = h.writePicture("button.png", 100, 40);
    auto* item = MenuItemImage::create(picture, picture, [&](Ref* sender) {
        log.push_back(sender ? "activated" : "activated without sender");
    });
    item->setPosition(200, 100);
    Menu* menu = Menu::create({item});
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu, 1);

    h.touchBegan(Vec2(210, 105));
    EXPECT_TRUE(item->isSelected());
    // Empty for two reasons: the menu has taken the press from the whole-set listener, and the
    // item's callback waits for the release.
    EXPECT_TRUE(log.empty());
    h.touchEnded(Vec2(210, 105));
    EXPECT_FALSE(item->isSelected());
    EXPECT_THAT(log, ::testing::ElementsAre("activated"));

    log.clear();
    h.tap(Vec2(600, 300)); // beside the item: the whole set gets it
    EXPECT_THAT(log, ::testing::ElementsAre("whole:began x1", "whole:ended"));
}

TEST(EventDispatcher, AMenuItemIsUnselectedWhenTheTouchLeavesAndNotActivatedOutside) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    int activations = 0;
    auto* normal = Sprite::create(h.writePicture("n.png", 100, 40));
    auto* pressed = Sprite::create(h.writePicture("p.png", 100, 40));
    auto* item = MenuItemSprite::create(normal, pressed, [&](Ref*) { ++activations; });
    item->setPosition(200, 100);
    Menu* menu = Menu::create({item});
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);

    h.touchBegan(Vec2(200, 100));
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // The item is 100 wide and sits at x 200, so x 400 is well outside it. Leaving drops the
    // selection during the move, and the release out there finds nothing to activate.
    h.touchMoved(Vec2(400, 100));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    h.touchEnded(Vec2(400, 100));
    EXPECT_EQ(activations, 0);

    // Disabled items take no touches; the disabled image falls back to the normal one.
    item->setEnabled(false);
    h.tap(Vec2(200, 100));
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(normal->isVisible());
    item->setEnabled(true);
    menu->setEnabled(false);
    h.tap(Vec2(200, 100));
    EXPECT_EQ(activations, 0);
    menu->setEnabled(true);
    // The same tap counts once item and menu are both enabled again, which shows that the zeros
    // above came from the two switches and not from a missed position.
    h.tap(Vec2(200, 100));
    EXPECT_EQ(activations, 1);
}

TEST(EventDispatcher, AMenuItemCallbackMayRemoveTheMenu) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    // Declared ahead of the item because the item's callback refers to the menu, which is created
    // from the item. The callback reads the pointer at tap time, when it is set.
    Menu* menu = nullptr;
    auto* item = MenuItem::create([&](Ref*) { menu->removeFromParent(); });
    item->setContentSize(Size(50, 50));
    item->setPosition(100, 100);
    menu = Menu::create({item});
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    h.step(); // the pool lets go: the scene holds the only reference
    // The callback runs on the release and drops the scene's reference, the last one, while the
    // menu's touch is still being handled. Dispatch has to survive that and leave no listener
    // behind.
    h.tap(Vec2(100, 100));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST(EventDispatcher, ListenersArePausedOffStageAndRemovedWhenTheirNodeIsCleanedUp) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    Node* node = box(scene, Rect(0, 0, 10, 10));
    recordAll(node, "node", log);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { log.push_back("key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(node), 2u);

    // Removal gives up the scene's reference, so this one keeps the node alive while it is off the
    // stage. The release at the end balances it, after the last count has been asked for.
    node->retain();
    node->removeFromParentAndCleanup(false); // exits: paused, kept
    h.tap(Vec2(5, 5));
    h.pressBack();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(node), 2u);

    scene->addChild(node); // enters again: resumed
    h.pressBack();
    EXPECT_THAT(log, ::testing::ElementsAre("key"));

    node->removeFromParent(); // exits and is cleaned up: removed
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(node), 0u);
    node->release();
}

TEST(EventDispatcher, ListenersOfAReplacedSceneAreRemovedAndAPausedNodeGetsNoEvents) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    Node* node = box(scene, Rect(0, 0, 10, 10));
    recordAll(node, "node", log);
    // Paused by hand while still on the stage, unlike the pause that comes with leaving it. The
    // tap made meanwhile is not delivered later: the log ends up with one began and one ended.
    node->pause();
    h.tap(Vec2(5, 5));
    EXPECT_TRUE(log.empty());
    node->resume();
    h.tap(Vec2(5, 5));
    EXPECT_EQ(log.size(), 2u);
    h.runScene(Scene::create());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST(EventDispatcher, ListenersAddedOrRemovedDuringDispatchTakeEffectAfterIt) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    EventListenerKeyboard* second = EventListenerKeyboard::create();
    second->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { log.push_back("second"); };
    EventListenerKeyboard* added = EventListenerKeyboard::create();
    added->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { log.push_back("added"); };
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) {
        log.push_back("first");
        // second has priority 2 and its turn would follow this callback, yet the first log holds
        // just "first": a removed listener is skipped even in the dispatch under way. An added one
        // has to wait for the next.
        dispatcher()->removeEventListener(second);
        // The callback runs again on the second key press; without the check it would register
        // added twice. Priority 5 puts added behind first.
        if (!added->isRegistered()) dispatcher()->addEventListenerWithFixedPriority(added, 5);
    };
    dispatcher()->addEventListenerWithFixedPriority(first, 1);
    dispatcher()->addEventListenerWithFixedPriority(second, 2);
    h.pressBack();
    EXPECT_THAT(log, ::testing::ElementsAre("first"));
    log.clear();
    h.pressBack();
    EXPECT_THAT(log, ::testing::ElementsAre("first", "added"));
}

TEST(EventDispatcher, AListenerRemovedAndAddedAgainDuringDispatchIsListedOnce) {
    // A menu re-parented from inside a touch handler leaves and re-enters in one dispatch.
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    int calls = 0;
    EventListenerKeyboard* revived = EventListenerKeyboard::create();
    revived->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++calls; };
    dispatcher()->addEventListenerWithFixedPriority(revived, 2);
    auto* mover = EventListenerKeyboard::create();
    bool moved = false;
    mover->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) {
        if (moved) return;
        moved = true;
        dispatcher()->removeEventListener(revived);
        dispatcher()->addEventListenerWithFixedPriority(revived, 2);
    };
    dispatcher()->addEventListenerWithFixedPriority(mover, 1);
    // Taken before the move with both listeners registered, so that a duplicate entry or an
    // unbalanced retain shows up as a difference.
    const std::size_t before = dispatcher()->getListenerCount();
    const unsigned references = revived->getReferenceCount();

    h.pressBack();
    // Whether revived hears the dispatch in which it was moved is left open; the next one must
    // reach it exactly once. Two list entries would make calls 2.
    calls = 0;
    h.pressBack();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
    EXPECT_EQ(revived->getReferenceCount(), references);
}

TEST(EventDispatcher, AFullWindowBackdropThatSwallowsKeepsTouchesFromTheSceneBelow) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> log;
    recordAll(scene, "scene", log);
    LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, 200));
    scene->addChild(backdrop, 5);
    recordSingle(backdrop, "backdrop", log, true, true);
    h.tap(Vec2(300, 300));
    EXPECT_THAT(log, ::testing::ElementsAre("backdrop:began", "backdrop:ended"));
    EXPECT_EQ(backdrop->getContentSize(), h.director()->getVisibleSize());
}

TEST(EventDispatcher, TouchesCarryStartPreviousAndCurrentLocationsInDesignCoordinates) {
    // The two sizes differ by a factor of two each way (2272 / 1136, 1280 / 640), so design
    // coordinates cannot pass for window coordinates by accident.
    EngineHarness h(Size(2272, 1280), Size(1136, 640));
    Scene* scene = Scene::create();
    h.runScene(scene);
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        // Each move overwrites seen, so the last one is compared. It takes two moves for the
        // previous location, (30, 40), to differ from the start, (10, 20).
        seen = {touches[0]->getStartLocation(), touches[0]->getPreviousLocation(), touches[0]->getLocation()};
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    h.touchBegan(Vec2(10, 20));
    h.touchMoved(Vec2(30, 40));
    h.touchMoved(Vec2(50, 60));
    EXPECT_THAT(seen, ::testing::ElementsAre(Vec2(10, 20), Vec2(30, 40), Vec2(50, 60)));
}

TEST(EventDispatcher, CustomEventsReachListenersOfTheirName) {
    EngineHarness h;
    int calls = 0;
    void* received = nullptr;
    dispatcher()->addCustomEventListener("ping", [&](EventCustom* event) {
        ++calls;
        // User data is a bare pointer passed through unchanged, so what it points to must live as
        // long as a listener uses it.
        received = event->getUserData();
    });
    int payload = 0;
    // Sent first under another name: if names were ignored, calls would reach 2.
    dispatcher()->dispatchCustomEvent("pong", &payload);
    dispatcher()->dispatchCustomEvent("ping", &payload);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, &payload);
    dispatcher()->removeCustomEventListeners("ping");
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, 1);
}
