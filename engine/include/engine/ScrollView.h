// A scrolling viewport: a container node moved under a view rectangle by dragging, drawn
// clipped to that rectangle. Children added to the view go into the container. The offset
// stays within the container's bounds (no overscroll).
#pragma once

#include "engine/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };
    // A drag shorter than this (design units) is a tap.
    static constexpr float kTapSlop = 8.0f;

    // A null container gets a plain node.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // The view rectangle runs from the view's position (its bottom-left) by the view size.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    Node* getContainer() const { return _container; }
    void setContainer(Node* container);
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // The container's position; clamped to the allowed range.
    void setContentOffset(const Vec2& offset);
    Vec2 getContentOffset() const;
    // The allowed range of offsets (min ≤ max on each axis).
    virtual Vec2 minContainerOffset() const;
    virtual Vec2 maxContainerOffset() const;

    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    bool isDragging() const { return _dragging; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isClippingToBounds() const { return _clippingToBounds; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    ScrollView() = default;

protected:
    // After every change of the offset.
    virtual void onScrolled();
    // A touch that ended where it began, at a point of the container's space.
    virtual void onTapped(const Vec2& containerPoint) { (void)containerPoint; }
    bool isShownOnScreen() const;

    Size _viewSize;
    Node* _container = nullptr; // a child
    Direction _direction = Direction::BOTH;
    ScrollViewDelegate* _delegate = nullptr;
    EventListenerTouchOneByOne* _listener = nullptr; // retained
    bool _touchEnabled = true;
    bool _clippingToBounds = true;
    bool _tracking = false;
    bool _dragging = false;
    Vec2 _touchStart; // view space
};

} // namespace engine
