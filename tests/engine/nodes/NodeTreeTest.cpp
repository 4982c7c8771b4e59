// The node tree: child order, lookup, lifecycle order, transforms, cascading, and removal
// from inside walks of the same tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

using engine::testing::NearRect;
using engine::testing::NearVec2;

// Records its lifecycle calls into a shared journal, as "name:event".
class JournalNode : public Node {
public:
    // The journal is kept as a bare pointer and written to as late as the destructor, so it must
    // outlive the node. The node starts with a reference of its own, which autorelease() hands to
    // the pool.
    static JournalNode* create(std::string name, std::vector<std::string>* journal) {
        auto* node = new JournalNode();
        node->setName(std::move(name));
        node->_journal = journal;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // The base call comes first and takes the children through their enter, so a child's entry
        // precedes its parent's. The hook comes last, which puts anything it adds after this
        // node's own entry.
        Node::onEnter();
        log("enter");
        if (onEnterHook) onEnterHook(this);
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log("enterDone");
    }
    void onExitTransitionDidStart() override {
        // Logged ahead of the base call, so the parent's entry precedes its children's; onExit and
        // cleanup do the same.
        log("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log("exit");
        if (onExitHook) onExitHook(this);
        Node::onExit();
    }
    void cleanup() override {
        log("cleanup");
        Node::cleanup();
    }
    ~JournalNode() override {
        // This body runs before the Node part is destroyed, so the name is still readable, and a
        // child held by this node alone is deleted after its parent's entry.
        if (_journal) _journal->push_back(getName() + ":deleted");
    }
    std::function<void(JournalNode*)> onEnterHook;
    std::function<void(JournalNode*)> onExitHook;

private:
    void log(const char* event) { _journal->push_back(getName() + ":" + event); }
    std::vector<std::string>* _journal = nullptr;
};

std::vector<std::string> childNames(const Node* node) {
    std::vector<std::string> names;
    for (const Node* child : node->getChildren()) names.push_back(child->getName());
    return names;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

} // namespace

TEST(NodeTree, ChildrenAreOrderedByZThenInsertionAndReorderingMovesBehindEqualSiblings) {
    EngineHarness h;
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    parent->addChild(named("e"), -1);
    EXPECT_THAT(childNames(parent), ::testing::ElementsAre("b", "e", "d", "a", "c"));

    parent->getChildByName("a")->setLocalZOrder(1); // same z: goes last among the 1s
    EXPECT_THAT(childNames(parent), ::testing::ElementsAre("b", "e", "d", "c", "a"));
    // b joins the zeros behind d, which was there already. No frame runs between the changes, so
    // getChildren() has to be in order as soon as a call returns.
    parent->reorderChild(parent->getChildByName("b"), 0);
    EXPECT_THAT(childNames(parent), ::testing::ElementsAre("e", "d", "b", "c", "a"));
}

TEST(NodeTree, LookupByTagAndNameAndRefusedAdditions) {
    EngineHarness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 42);
    Node* other = Node::create();
    parent->addChild(other, 0, "other");
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(parent->getChildByName("other"), other);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);

    // A node with a parent, or an ancestor, cannot be added again.
    Node* second = Node::create();
    second->addChild(child);
    EXPECT_EQ(child->getParent(), parent);
    // parent is the ancestor here; accepting it would close a loop in the tree. Both refusals
    // leave the existing links as they were.
    child->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST(NodeTree, LifecycleRunsInTheUsualOrder) {
    std::vector<std::string> journal; // outlives the harness, which logs its tear-down here
    EngineHarness h;
    Scene* scene = Scene::create();
    auto* parent = JournalNode::create("parent", &journal);
    parent->addChild(JournalNode::create("child", &journal));
    scene->addChild(parent);
    h.runScene(scene);
    // A child has entered before the rest of its parent's onEnter runs; exit is the reverse.
    EXPECT_THAT(journal,
                ::testing::ElementsAre("child:enter", "parent:enter", "child:enterDone", "parent:enterDone"));

    journal.clear();
    parent->removeFromParent(); // the scene held the last reference
    EXPECT_THAT(journal,
                ::testing::ElementsAre("parent:exitStart", "child:exitStart", "parent:exit", "child:exit",
                                       "parent:cleanup", "child:cleanup", "parent:deleted", "child:deleted"));
}

TEST(NodeTree, AChildAddedToARunningNodeEntersAtOnceAndOneAddedDuringEnterToo) {
    std::vector<std::string> journal; // outlives the harness, which logs its tear-down here
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    auto* late = JournalNode::create("late", &journal);
    late->onEnterHook = [&](JournalNode* self) {
        if (!self->getParent()->getChildByName("added"))
            self->getParent()->addChild(JournalNode::create("added", &journal));
    };
    // The scene is running, so late enters inside addChild(). Its hook adds added, which goes
    // through enter and enterDone in full before control returns to the hook; late's own enterDone
    // follows.
    scene->addChild(late);
    EXPECT_THAT(journal,
                ::testing::ElementsAre("late:enter", "added:enter", "added:enterDone", "late:enterDone"));
    EXPECT_TRUE(scene->getChildByName("added")->isRunning());
}

TEST(NodeTree, RemovalWithoutCleanupKeepsActionsAndSchedulesForReuse) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    node->retain();
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(node->isScheduled("tick"));
    h.step(3);
    EXPECT_EQ(calls, 0); // off stage: paused
    scene->addChild(node);
    node->release();
    h.step(3);
    // One call for each of the last three frames; the three spent off the stage are not made up
    // for.
    EXPECT_EQ(calls, 3);
}

TEST(NodeTree, RemovingSiblingsFromInsideExitIsSafe) {
    std::vector<std::string> journal; // outlives the harness, which logs its tear-down here
    EngineHarness h;
    Scene* scene = Scene::create();
    auto* first = JournalNode::create("first", &journal);
    auto* second = JournalNode::create("second", &journal);
    auto* third = JournalNode::create("third", &journal);
    scene->addChild(first);
    scene->addChild(second);
    scene->addChild(third);
    // While the scene's children exit, the first takes the others off the tree.
    first->onExitHook = [&](JournalNode*) {
        // Both siblings exit here through their removal, so the scene's own walk, still under way,
        // must not make them exit a second time or touch freed nodes.
        second->removeFromParent();
        third->removeFromParent();
    };
    h.runScene(scene);
    journal.clear();
    h.runScene(Scene::create());
    h.step();
    const auto count = [&](const std::string& entry) {
        return std::count(journal.begin(), journal.end(), entry);
    };
    for (const char* name : {"first", "second", "third"}) {
        EXPECT_EQ(count(std::string(name) + ":exit"), 1) << name;
        EXPECT_EQ(count(std::string(name) + ":deleted"), 1) << name;
    }
}

TEST(NodeTree, UpdatesThatRemoveOtherNodesAndThemselvesAreSafe) {
    EngineHarness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    // Bare pointers are enough, because an object removed by its predecessor does not run: 0
    // removes 1, so 1 does not reach for 2, and no entry is used after its node left the tree.
    std::vector<Node*> objects;
    int updates = 0;
    for (int i = 0; i < 6; ++i) {
        Node* node = Node::create();
        node->setTag(i);
        scene->addChild(node);
        objects.push_back(node);
        // Each update removes itself and the next object: a walk over a changing tree.
        node->schedule(
            [&, i](float) {
                ++updates;
                if (i + 1 < 6) objects[i + 1]->removeFromParent();
                // Its own removal comes last: cleanup drops this callback from the schedule, and
                // nothing captured is read after it. i is captured by value, as the loop variable
                // is gone by then.
                objects[i]->removeFromParent();
            },
            "walk");
    }
    // The first frame does all the work; the second would raise updates if a removed node were
    // still scheduled.
    h.step(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // 0 removes 1; 2 removes 3; 4 removes 5.
    EXPECT_EQ(updates, 3);
}

TEST(NodeTree, TransformsAndConversions) {
    EngineHarness h;
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Vec2 local, world; // local point → world point
        Rect box;          // bounding box in the parent
    };
    // These nodes have no parent, so world space is the space of their position. Without rotation
    // the local origin lands at position − anchor × size × scale: for "centred" (100 − 50, 100 −
    // 25) = (50, 75), for "scaled" (100 − 100, 100 − 75) = (0, 25). "ignoreAnchor" leaves out the
    // anchor term and starts at (10, 10). "flippedScale" turns the box to the left of the position
    // while its width stays positive: x runs from −100 to 0.
    const Case cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {1, 2}, {11, 22}, {10, 20, 100, 50}},
        {"centred", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {50, 75}, {50, 75, 100, 50}},
        {"scaled", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {0, 0}, {0, 25}, {0, 25, 200, 150}},
        // 90° clockwise: the local x axis points down the screen.
        {"rotated", {100, 100}, {0, 0}, {100, 50}, 1, 1, 90, false, {10, 0}, {100, 90}, {100, 0, 50, 100}},
        {"ignoreAnchor",
         {10, 10},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         true,
         {0, 0},
         {10, 10},
         {10, 10, 100, 50}},
        {"flippedScale", {0, 0}, {0, 0}, {100, 50}, -1, 1, 0, false, {10, 0}, {-10, 0}, {-100, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        EXPECT_THAT(node->convertToWorldSpace(c.local), NearVec2(c.world, 1e-3f));
        EXPECT_THAT(node->convertToNodeSpace(c.world), NearVec2(c.local, 1e-3f));
        EXPECT_THAT(node->getBoundingBox(), NearRect(c.box, 1e-3f));
    }
}

TEST(NodeTree, WorldTransformsComposeThroughParentsAndARVariantsMeasureFromTheAnchor) {
    EngineHarness h;
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    parent->addChild(child);
    // The AR variant starts at the anchor, which sits at the child's position: (100 + 2 × 10, 2 ×
    // 10) = (120, 20). The plain one starts at the lower left corner, 5 less on each axis in the
    // parent's space: (100 + 2 × 5, 2 × 5) = (110, 10).
    EXPECT_THAT(child->convertToWorldSpaceAR(Vec2::ZERO), NearVec2(Vec2(120, 20), 1e-4f));
    EXPECT_THAT(child->convertToWorldSpace(Vec2::ZERO), NearVec2(Vec2(110, 10), 1e-4f));
    EXPECT_THAT(child->convertToNodeSpaceAR(Vec2(120, 20)), NearVec2(Vec2::ZERO, 1e-4f));
    EXPECT_THAT(child->getWorldBoundingBox(), NearRect(Rect(110, 10, 20, 20), 1e-4f));
}

TEST(NodeTree, OpacityAndColourCascadeOnlyWhereEnabled) {
    EngineHarness h;
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(128);
    middle->setOpacity(128);
    leaf->setColor(Color3B(200, 100, 50));
    middle->setColor(Color3B(128, 128, 128));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);

    middle->setCascadeOpacityEnabled(true);
    middle->setCascadeColorEnabled(true);
    // The flag sits on the node that passes its values down, and turning it on updates the leaf at
    // once. Colour is scaled per channel: 200 × 128 / 255 ≈ 100, 100 gives 50 and 50 gives 25.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(100, 50, 25));

    root->setCascadeOpacityEnabled(true);
    // Now root's 128 reaches middle, 128 × 128 / 255 ≈ 64, and middle hands that to the opaque
    // leaf.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
}

TEST(NodeTree, UserObjectIsRetainedAndUserDataIsNot) {
    EngineHarness h;
    Node* node = Node::create();
    Node* payload = Node::create();
    node->setUserObject(payload);
    // One reference from creation, still held by the pool as no frame has run, and one from node.
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    // A plain local int has no reference count, so node can store just the address; the variable
    // has to outlive its use.
    int marker = 0;
    node->setUserData(&marker);
    EXPECT_EQ(node->getUserData(), &marker);
    node->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 1u);
}
