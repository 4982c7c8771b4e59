// The scene-graph node: a transform (position, anchor, scale, rotation), children ordered by
// z-order then insertion, lifecycle callbacks, scheduling, actions, opacity and colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AffineTransform.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;
class Touch;

// What a renderer or an inspector sees a node as; node types of later layers add theirs.
enum class NodeKind {
    Node,
    Scene,
    Layer,
    LayerColor,
    Sprite,
    Menu,
    MenuItem,
    Label,
    DrawNode,
    ClippingNode,
    ProgressTimer,
    TableView,
    Custom,
};

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();
    virtual NodeKind getKind() const { return NodeKind::Node; }

    // Children. A child is retained by its parent; adding a node that has a parent is refused
    // with a log line. Children are kept sorted by local z-order, then by insertion order.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T> T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    template <class T> T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    bool isAncestorOf(const Node* node) const;

    // Removal is safe at any time, also from inside a walk of the same tree (an update, an
    // enter/exit callback, an event handler): the walk skips what was removed, and a removed
    // node stays alive until the walk is over.
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child behind every sibling of the new z-order.
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    // Compatibility spellings of the above.
    void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    int getZOrder() const { return _localZOrder; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Not owned.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    // Retained.
    void setUserObject(Ref* userObject);
    Ref* getUserObject() const { return _userObject; }

    // Geometry, in the parent's space (design units).
    // All four setters are virtual, so a subclass that follows its position sees each one;
    // by default the other three go through setPosition(const Vec2&).
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    virtual void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Fractions of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // When set, the position places the bottom-left corner instead of the anchor point;
    // the anchor still is the centre of rotation and scale.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meant for nodes scaled evenly.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Opacity 0-255 and colour. With cascading enabled on a node, its children show their
    // own value multiplied by the node's displayed one.
    virtual void setOpacity(std::uint8_t opacity) { _opacity = opacity; }
    std::uint8_t getOpacity() const { return _opacity; }
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // Transforms and conversions. "AR" variants measure node space from the anchor point.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (the box around it when rotated).
    Rect getBoundingBox() const;
    // The content rectangle in world space.
    Rect getWorldBoundingBox() const;

    // Lifecycle. An override calls the base first in onEnter and last in onExit. The base
    // enters the children too, so they have entered before the rest of the parent's onEnter
    // runs; on exit the parent's own part runs before its children leave.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and scheduled callbacks and removes its event listeners,
    // recursively. Removal with cleanup calls it after onExit.
    virtual void cleanup();
    // True between onEnter and onExit.
    bool isRunning() const { return _running; }

    // Per-frame update: update(dt) is called once a frame while scheduled, lower priority first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Keyed callbacks. Interval 0 means every frame. `repeat` counts calls after the first,
    // so repeat 0 calls once. Scheduling a key again replaces its interval.
    using Callback = std::function<void(float)>;
    void schedule(const Callback& callback, const std::string& key);
    void schedule(const Callback& callback, float interval, const std::string& key);
    void schedule(const Callback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Actions run by the director's action manager.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // A paused node's own updates, scheduled callbacks, actions and event listeners stop;
    // its children carry on. onExit pauses and onEnter resumes.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Drawing: visit draws the children behind (z < 0), the node itself, then the rest.
    // draw() emits the node's own primitives; the default draws nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // For logs and test failures: kind, name, tag, position.
    virtual std::string getDescription() const;

    // Calls `function` on this node and its descendants in drawing order; a walk that
    // tolerates changes to the tree made by `function`.
    void walkTree(const std::function<void(Node*)>& function);

    Node();

protected:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    // Calls `function` on a snapshot of the children, retained for the walk; skips the ones
    // removed meanwhile.
    void forEachChild(const std::function<void(Node*)>& function);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    bool _running = false;
    std::uint8_t _opacity = 255;
    Color3B _color;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    int _localZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
};

// Creates a T with new, calls init() and hands it to the autorelease pool; nullptr (and the
// object deleted) when init() fails. The pattern behind every create().
template <class T, class... Args> T* createNode(Args&&... args) {
    T* node = new T();
    if (!node->init(std::forward<Args>(args)...)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

} // namespace engine
