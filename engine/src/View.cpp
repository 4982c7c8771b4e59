// The view: design resolution policies and the window-to-design mapping of touches.
#include "engine/View.h"

#include <algorithm>
#include <cmath>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Maps between window pixels, with y running down, and design coordinates, with y running up. The
// frame size, design size and policy feed updateDesignResolution, which derives the scales and
// viewport that both point conversions rely on; it must run after each change to those inputs.
// Touch handlers funnel into dispatchTouch, which converts the point, tracks the touch by id in
// _touches and sends an event through the director's dispatcher. The view holds a reference to a
// touch from its beginning until it ends or is cancelled.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

// Unscoped, so a phase converts by itself to the int that dispatchTouch takes.
enum TouchPhase { Began, Moved, Ended, Cancelled };

} // namespace

View::View(std::string viewName, const Size& frameSize)
    : _viewName(std::move(viewName)), _frameSize(frameSize) {
    // The design starts out equal to the frame, which gives a scale of 1 until a design resolution
    // is set.
    _designSize = frameSize;
    updateDesignResolution();
}

View::~View() {
    // Touches still down are released without a cancel event; call cancelAllTouches beforehand if
    // listeners need one.
    for (auto& [id, touch] : _touches) touch->release();
}

View* View::create(const std::string& viewName, const Size& frameSize) {
    Backend* backend = Director::getInstance()->getBackend();
    if (!backend) {
        debugLog("View::create: no backend to open \"%s\" with", viewName.c_str());
        return nullptr;
    }
    if (!backend->createWindow(viewName, frameSize)) {
        debugLog("View::create: the %s backend could not open \"%s\"", backend->getName(), viewName.c_str());
        return nullptr;
    }
    // The size comes from the backend, as the window it opened may differ from the one requested.
    auto* view = new View(viewName, backend->getFrameSize());
    view->autorelease();
    return view;
}

View* View::createWithFrameSize(const std::string& viewName, const Size& frameSize) {
    auto* view = new View(viewName, frameSize);
    // The returned view is autoreleased, so a caller that wants to keep it must retain it.
    view->autorelease();
    return view;
}

void View::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}
GLContextAttrs View::getGLContextAttrs() {
    return contextAttrs();
}

void View::setFrameSize(const Size& frameSize) {
    _frameSize = frameSize;
    updateDesignResolution();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        debugLog("View::setDesignResolutionSize: ignoring %.1f x %.1f", static_cast<double>(width),
                 static_cast<double>(height));
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void View::updateDesignResolution() {
    const float fw = _frameSize.width, fh = _frameSize.height;
    if (fw <= 0.0f || fh <= 0.0f || _designSize.width <= 0.0f || _designSize.height <= 0.0f) {
        // Without a usable size, a scale of 1 keeps the point conversions from dividing by zero.
        _scaleX = _scaleY = 1.0f;
        _viewPort = Rect(0.0f, 0.0f, fw, fh);
        return;
    }
    _scaleX = fw / _designSize.width;
    _scaleY = fh / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::SHOW_ALL:
        // The smaller scale shows the whole design with bars around it. A 960x640 design in a
        // 1920x1080 frame has scales 2 and 1.6875; 1.6875 wins, leaving a viewport 1620 wide that
        // starts at x = 150.
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::NO_BORDER:
        // The larger scale fills the frame and crops the design. With the same sizes the scale is
        // 2, and the 1280 high viewport starts at y = -100.
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        // The design width is rewritten to cover the frame, here ceil(1920 / 1.6875) = 1138. The
        // height is kept, so a later frame resize derives the width afresh.
        _designSize.width = std::ceil(fw / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designSize.height = std::ceil(fh / _scaleY);
        break;
    }
    const float vw = _designSize.width * _scaleX;
    const float vh = _designSize.height * _scaleY;
    _viewPort = Rect((fw - vw) / 2.0f, (fh - vh) / 2.0f, vw, vh);
}

Size View::getVisibleSize() const {
    // Only this policy pushes part of the design outside the frame. In the example above 960x540
    // remains visible, with its origin at (0, 50).
    if (_policy == ResolutionPolicy::NO_BORDER && _scaleX > 0.0f && _scaleY > 0.0f)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 View::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2.0f, (_designSize.height - visible.height) / 2.0f);
}

Vec2 View::convertFramePointToDesign(const Vec2& framePoint) const {
    const float yUp = _frameSize.height - framePoint.y;
    // Points in the bars are not clamped: with the SHOW_ALL example, x = 0 maps to about -88.9.
    return Vec2((framePoint.x - _viewPort.origin.x) / _scaleX, (yUp - _viewPort.origin.y) / _scaleY);
}

Vec2 View::convertDesignPointToFrame(const Vec2& designPoint) const {
    const float x = designPoint.x * _scaleX + _viewPort.origin.x;
    const float yUp = designPoint.y * _scaleY + _viewPort.origin.y;
    return Vec2(x, _frameSize.height - yUp);
}

void View::handleTouchBegan(int id, const Vec2& framePoint) {
    dispatchTouch(Began, id, framePoint);
}
void View::handleTouchMoved(int id, const Vec2& framePoint) {
    dispatchTouch(Moved, id, framePoint);
}
void View::handleTouchEnded(int id, const Vec2& framePoint) {
    dispatchTouch(Ended, id, framePoint);
}
void View::handleTouchCancelled(int id, const Vec2& framePoint) {
    dispatchTouch(Cancelled, id, framePoint);
}

void View::cancelAllTouches() {
    // Cancelling erases from _touches, so the loop that sends the events must work on a copy.
    // Locations go back to frame coordinates because dispatchTouch converts them again.
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, touch] : _touches)
        down.emplace_back(id, convertDesignPointToFrame(touch->getLocation()));
    for (const auto& [id, point] : down) handleTouchCancelled(id, point);
}

void View::dispatchTouch(int phase, int id, const Vec2& framePoint) {
    const Vec2 location = convertFramePointToDesign(framePoint);
    auto it = _touches.find(id);
    Touch* touch = nullptr;
    EventTouch::EventCode code = EventTouch::EventCode::BEGAN;
    if (phase == Began) {
        if (it != _touches.end()) {
            debugLog("View: touch %d began while down; dropped", id);
            return;
        }
        touch = new Touch(id, location);
        _touches.emplace(id, touch);
    } else {
        if (it == _touches.end()) {
            debugLog("View: touch %d is not down; dropped", id);
            return;
        }
        touch = it->second;
        touch->moveTo(location);
        code = phase == Moved   ? EventTouch::EventCode::MOVED
               : phase == Ended ? EventTouch::EventCode::ENDED
                                : EventTouch::EventCode::CANCELLED;
        // Removed before the event goes out, so listeners already find the id free and a new touch
        // may begin under it.
        if (phase != Moved) _touches.erase(it);
    }
    // This extra reference covers the dispatch: a listener that calls cancelAllTouches during a
    // move drops the view's reference while the event still points to the touch.
    touch->retain();
    EventTouch event(code, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    if (phase == Ended || phase == Cancelled) touch->release(); // the view's reference
    touch->release();
}

} // namespace engine
