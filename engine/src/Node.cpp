// The scene-graph node: tree, transforms, lifecycle, and the hand-off of scheduling, actions
// and listeners to the director's services.
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/PortableMath.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Snapshots of children being walked, shared by nested walks: each walk pushes its own
// slice above the ones of the walks around it. Main thread only, like every tree.
std::vector<Node*>& walkStack() {
    // The vector lives from the first walk to process exit and keeps its capacity, so repeated
    // walks stop allocating once it has grown to the deepest nesting used.
    static std::vector<Node*> stack;
    return stack;
}

const char* kindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Node:
        return "Node";
    case NodeKind::Scene:
        return "Scene";
    case NodeKind::Layer:
        return "Layer";
    case NodeKind::LayerColor:
        return "LayerColor";
    case NodeKind::Sprite:
        return "Sprite";
    case NodeKind::Menu:
        return "Menu";
    case NodeKind::MenuItem:
        return "MenuItem";
    case NodeKind::Label:
        return "Label";
    case NodeKind::DrawNode:
        return "DrawNode";
    case NodeKind::ClippingNode:
        return "ClippingNode";
    case NodeKind::ProgressTimer:
        return "ProgressTimer";
    case NodeKind::TableView:
        return "TableView";
    case NodeKind::Custom:
        return "Custom";
    }
    // Reached only when the value matches no case above.
    return "Node";
}

} // namespace

Node::Node() = default;

Node::~Node() {
    // A child that someone else still retains outlives this node, so its back pointer is cleared
    // before the release; otherwise it would point at freed memory. Neither onExit nor cleanup
    // runs on the children here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    safeRelease(_userObject);
    // The services know the node by its address, and the update callback captures this, so the
    // entries have to go before the memory does.
    Director* director = Director::getInstance();
    director->getScheduler()->removeTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    return createNode<Node>();
}

bool Node::init() {
    return true;
}

// Keeps the z-order the child already carries, for example one given by setLocalZOrder while it
// had no parent.
void Node::addChild(Node* child) {
    if (!child) {
        debugLog("Node::addChild: null child");
        return;
    }
    addChild(child, child->_localZOrder);
}

// A refused child is neither retained nor changed here. An accepted one is inserted first and
// then, under a running parent, catches up on both enter callbacks; under a parent that is not
// running it gets onEnter later, through the parent's own.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        debugLog("Node::addChild: null child");
        return;
    }
    if (child->_parent) {
        debugLog("Node::addChild: %s already has a parent", child->getDescription().c_str());
        return;
    }
    // A cycle would make each loop that climbs _parent, such as isAncestorOf or
    // getNodeToWorldTransform, run forever.
    if (child == this || child->isAncestorOf(this)) {
        debugLog("Node::addChild: %s would become its own ancestor", child->getDescription().c_str());
        return;
    }
    insertChild(child, localZOrder);
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The tag is set before the add because onEnter may run inside it and look the tag up. A child
// that already has a parent will be refused, so its tag is left alone.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child && !child->_parent) child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->_parent) child->_name = name;
    addChild(child, localZOrder);
}

// Takes the one reference the parent holds on a child; detachChild, removeAllChildrenWithCleanup
// and the destructor give it back. Callers have already ruled out null, a second parent and
// cycles.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->_localZOrder = localZOrder;
    child->_parent = this;
    // Keeps _children sorted by z, with a newcomer behind its equals: adding z 0 to -1, 0, 0, 2
    // puts it at index 3. visit and walkTree depend on this order.
    auto at = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                               [](int z, const Node* node) { return z < node->_localZOrder; });
    _children.insert(at, child);
}

// Searches direct children only and returns the first match in z-order, so duplicate tags hide the
// later ones. The pointer comes back without an added reference.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Strict: a node is not its own ancestor, which is why addChild tests child == this separately.
// Null gives false.
bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// The parent drops its reference, so this node may already be destroyed when the call returns,
// unless someone else retains it.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child) detachChild(child, cleanup);
}

// A child that is not in this list is ignored. Otherwise the exit callbacks come first, then
// cleanup, then the loss of the parent.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Out of the list first, so that a second removal from inside onExit finds nothing.
    _children.erase(it);
    child->retain(); // alive over its own callbacks, whoever releases it there
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the schedules, actions and listeners stay registered, merely paused by
    // onExit, and adding the child again resumes them through onEnter.
    if (cleanup) child->cleanup();
    // Cleared only now, so the callbacks above can still reach the parent, and an attempt to add
    // the child elsewhere from inside them is refused.
    child->_parent = nullptr;
    child->release(); // the parent's reference
    child->release();
}

// Removes at most one child per call, the first match in z-order; further children with the same
// tag stay.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        debugLog("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    } else {
        debugLog("Node::removeChildByName: no child named \"%s\"", name.c_str());
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// The swap moves the list and its references into old, so callbacks that add or remove children
// work on a fresh list, and children added meanwhile stay attached.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    old.swap(_children);
    for (Node* child : old) {
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
    }
    // Released only after the last callback, so that a callback can still touch siblings handled
    // before it.
    for (Node* child : old) child->release();
}

// The child leaves the list before its z changes, because the binary search needs the rest sorted.
// It lands behind its equals even when z is unchanged: with A, B, C all at 0, reordering A to 0
// gives B, C, A. References and lifecycle are untouched.
void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    child->_localZOrder = localZOrder;
    auto at = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                               [](int z, const Node* node) { return z < node->_localZOrder; });
    _children.insert(at, child);
}

// An attached node must go through its parent, or the sorted child list would no longer match the
// stored value.
void Node::setLocalZOrder(int localZOrder) {
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

// Retain before release: setting the same object again must not drop its last reference in
// between. Null clears the slot.
void Node::setUserObject(Ref* userObject) {
    safeRetain(userObject);
    safeRelease(_userObject);
    _userObject = userObject;
}

void Node::setPosition(const Vec2& position) {
    _position = position;
}

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    _anchorPoint = anchorPoint;
}

// An anchor of (0.5, 0.5) on a 100 by 40 node gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
}

// Climbs until the first ancestor that does not cascade; that one and those above it have no
// influence, and the node's own flag is not consulted. Rounding happens once at the end: 200 under
// a parent of 128 is 100.39, so 100.
std::uint8_t Node::getDisplayedOpacity() const {
    float opacity = _opacity;
    for (const Node* p = _parent; p && p->_cascadeOpacity; p = p->_parent)
        opacity = opacity * p->_opacity / 255.0f;
    return static_cast<std::uint8_t>(std::lround(opacity));
}

// Works like getDisplayedOpacity per channel, but with its own cascade flag. A red of 255 under
// 100 and then 51 becomes 100, then 20.
Color3B Node::getDisplayedColor() const {
    float r = _color.r, g = _color.g, b = _color.b;
    for (const Node* p = _parent; p && p->_cascadeColor; p = p->_parent) {
        r = r * p->_color.r / 255.0f;
        g = g * p->_color.g / 255.0f;
        b = b * p->_color.b / 255.0f;
    }
    return {static_cast<std::uint8_t>(std::lround(r)), static_cast<std::uint8_t>(std::lround(g)),
            static_cast<std::uint8_t>(std::lround(b))};
}

// Scales, then rotates, then shifts so that the anchor point lands on the position. It is computed
// afresh on each call, which is why the setters have nothing to invalidate.
AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x;
    float y = _position.y;
    // The position now names the node's local origin instead of its anchor, as long as it is
    // neither scaled nor rotated; the anchor stays the pivot for both.
    if (_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise on screen with y up: the usual rotation matrix of −angle.
    float cosine = 1.0f, sine = 0.0f;
    // An unrotated node keeps exactly 1 and 0, without the cost of the two calls.
    if (_rotation != 0.0f) {
        const double radians = static_cast<double>(_rotation) * 3.14159265358979323846 / 180.0;
        cosine = static_cast<float>(portableCos(radians));
        sine = static_cast<float>(portableSin(radians));
    }
    AffineTransform t;
    t.a = cosine * _scaleX;
    t.b = -sine * _scaleX;
    t.c = sine * _scaleY;
    t.d = cosine * _scaleY;
    // Position (100, 100), anchor (50, 20) and scale 2 give a shift of (0, 60), and the anchor
    // maps back to 2·50 + 0 = 100 and 2·20 + 60 = 100.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

// Climbs to the root, putting each parent's matrix on the left so that the node's own transform
// applies first. The cost grows with depth; visit avoids the climb by passing the matrix down.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Relative to the anchor point: a local (70, 30) with the anchor at (50, 20) gives (20, 10).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// In the parent's coordinates and from this node's content size alone; children that reach beyond
// it do not count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

// Walks a retained snapshot, so the function may add, remove or reorder children freely. Children
// added during the walk are not visited by it.
void Node::forEachChild(const std::function<void(Node*)>& function) {
    if (_children.empty()) return;
    std::vector<Node*>& stack = walkStack();
    const std::size_t begin = stack.size();
    stack.insert(stack.end(), _children.begin(), _children.end());
    const std::size_t end = stack.size();
    // Keeps each pointer in the slice valid even if the function removes the child and drops its
    // last reference.
    for (std::size_t i = begin; i < end; ++i) stack[i]->retain();
    // By index: nested walks may grow the stack and move its storage.
    for (std::size_t i = begin; i < end; ++i) {
        Node* child = stack[i];
        // A child detached earlier in this walk has lost its parent, or has another one, and is
        // passed over.
        if (child->_parent == this) function(child);
    }
    for (std::size_t i = begin; i < end; ++i) stack[i]->release();
    // Nested walks have already cut off their own slices, so this restores the stack exactly as
    // the enclosing walk left it.
    stack.resize(begin);
}

void Node::onEnter() {
    // Running before the children enter, so that a child added by one of them enters too.
    _running = true;
    // Children enter before this node resumes its own timers, actions and listeners.
    forEachChild([](Node* child) { child->onEnter(); });
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

// Once _running is false, whatever a child's onExit schedules on this node starts paused.
void Node::onExit() {
    pause();
    _running = false;
    forEachChild([](Node* child) { child->onExit(); });
}

// Removes for good what pause only suspends, for the whole subtree. The children stay attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    forEachChild([](Node* child) { child->cleanup(); });
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

// A node that is not running registers as paused, and the resume in onEnter starts it. The
// callback holds a plain this without a reference; the destructor removes it from the scheduler.
void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const Callback& callback, const std::string& key) {
    schedule(callback, 0.0f, key);
}

void Node::schedule(const Callback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const Callback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

// A repeat of 0 means no further call after the first one.
void Node::scheduleOnce(const Callback& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

// On a node that is not running the action is added paused and waits for onEnter. Null is logged
// and returned as null.
Action* Node::runAction(Action* action) {
    if (!action) {
        debugLog("Node::runAction: null action on %s", getDescription().c_str());
        return nullptr;
    }
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

// Only the action is handed on, not this node, unlike stopActionByTag, which limits the search to
// this target.
void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Acts on this node only, not its children, and leaves _running as it is, so something scheduled
// afterwards on a running node is not paused.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, since the children are reached only from here.
    if (!_visible) return;
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    bool selfDrawn = false;
    // Runs once per visit, between the children with negative z and the rest: with z of -1, 0 and
    // 3 the order is -1, this node, 0, 3.
    auto drawSelf = [&] {
        renderer.nodeVisited(*this, nodeToWorld);
        draw(renderer, nodeToWorld);
        selfDrawn = true;
    };
    forEachChild([&](Node* child) {
        if (!selfDrawn && child->_localZOrder >= 0) drawSelf();
        child->visit(renderer, nodeToWorld);
    });
    // No child had a z of 0 or more, or there are no children.
    if (!selfDrawn) drawSelf();
}

void Node::draw(Renderer&, const AffineTransform&) {}

std::string Node::getDescription() const {
    char buffer[160];
    // A long name is cut off to fit the buffer; snprintf still terminates the text.
    std::snprintf(buffer, sizeof buffer, "<%s | name \"%s\" | tag %d | pos (%.2f, %.2f)>",
                  kindName(getKind()), _name.c_str(), _tag, static_cast<double>(_position.x),
                  static_cast<double>(_position.y));
    return buffer;
}

// Same order as visit, but invisible nodes are included. The extra reference keeps this node alive
// if the function removes it from its parent.
void Node::walkTree(const std::function<void(Node*)>& function) {
    retain();
    bool selfDone = false;
    forEachChild([&](Node* child) {
        if (!selfDone && child->_localZOrder >= 0) {
            function(this);
            selfDone = true;
        }
        child->walkTree(function);
    });
    if (!selfDone) function(this);
    release();
}

} // namespace engine
