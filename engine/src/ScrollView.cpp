// Scroll views: dragging moves the container; drawing is clipped to the view rectangle.
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

namespace engine {

// Scrolls by moving one container node under a fixed view rectangle. A touch that begins inside
// the rectangle is tracked until it ends or is cancelled; once it has moved far enough it becomes
// a drag, and its moves go through setContentOffset, which clamps the position and calls
// onScrolled. A touch that ends without a drag goes to onTapped in container coordinates.
// TableView builds on this by overriding the offset limits, onScrolled and onTapped.
ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::~ScrollView() {
    safeRelease(_listener);
}

bool ScrollView::init() {
    return initWithViewSize(Size(200.0f, 200.0f), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f));
    setContentSize(_viewSize);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    if (_container) Node::removeChild(_container, true);
    _container = container;
    // With the anchor at zero and not ignored, the container's position is its origin corner, so
    // position and content offset are the same value.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    Node::addChild(_container, 0);
}

// Children go into the container so that they scroll with it. The container itself, or a child
// added before there is one, becomes a direct child.
void ScrollView::addChild(Node* child, int localZOrder) {
    if (_container && child != _container) {
        _container->addChild(child, localZOrder);
        return;
    }
    Node::addChild(child, localZOrder);
}

Vec2 ScrollView::minContainerOffset() const {
    if (!_container) return Vec2::ZERO;
    const Size size = _container->getContentSize();
    // A view 200 wide over a container 500 wide at scale 1 gives -300, where the far edges meet.
    // Content smaller than the view gives 0 and cannot be dragged.
    return Vec2(std::min(_viewSize.width - size.width * _container->getScaleX(), 0.0f),
                std::min(_viewSize.height - size.height * _container->getScaleY(), 0.0f));
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2::ZERO;
}

void ScrollView::setContentOffset(const Vec2& offset) {
    if (!_container) return;
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // std::clamp requires its lower bound first, so each pair is ordered in case an override
    // returns limits that cross.
    Vec2 clamped(std::clamp(offset.x, std::min(low.x, high.x), std::max(low.x, high.x)),
                 std::clamp(offset.y, std::min(low.y, high.y), std::max(low.y, high.y)));
    // An unchanged position still reports a scroll. TableView depends on this to fill its cells
    // after a reload that leaves the offset where it was.
    if (clamped == _container->getPosition()) {
        onScrolled();
        return;
    }
    _container->setPosition(clamped);
    onScrolled();
}

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2::ZERO;
}

void ScrollView::onScrolled() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    if (!_listener) {
        _listener = EventListenerTouchOneByOne::create();
        _listener->retain();
        _listener->setSwallowTouches(true);
        _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    }
}

void ScrollView::onExit() {
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener);
        safeRelease(_listener);
    }
    // Leaving in the middle of a touch drops the gesture; a _tracking flag left set would make
    // onTouchBegan refuse later touches.
    _tracking = _dragging = false;
    Layer::onExit();
}

bool ScrollView::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!_touchEnabled || _tracking || !isShownOnScreen()) return false;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!Rect(0.0f, 0.0f, _viewSize.width, _viewSize.height).containsPoint(p)) return false;
    _tracking = true;
    _dragging = false;
    _touchStart = p;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    // Movement below kTapSlop still counts as a tap. Once a drag has begun the distance no longer
    // matters, so returning to the start does not make it a tap again.
    if (!_dragging && now.distance(_touchStart) < kTapSlop) return;
    _dragging = true;
    Vec2 delta = now - convertToNodeSpace(touch->getPreviousLocation());
    if (_direction == Direction::VERTICAL) delta.x = 0.0f;
    if (_direction == Direction::HORIZONTAL) delta.y = 0.0f;
    // _dragging is already set here, so a long move on a view that does not scroll is still not
    // taken for a tap.
    if (_direction == Direction::NONE) return;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    const bool tap = !_dragging;
    _tracking = _dragging = false;
    if (tap && _container) onTapped(_container->convertToNodeSpace(touch->getLocation()));
}

void ScrollView::onTouchCancelled(Touch*, Event*) {
    _tracking = _dragging = false;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    if (!_clippingToBounds) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    // The clip rectangle is in this node's own space and needs the node's transform, while
    // Node::visit is still given the parent's.
    renderer.pushClipRect(Rect(0.0f, 0.0f, _viewSize.width, _viewSize.height), nodeToWorld);
    Node::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

} // namespace engine
