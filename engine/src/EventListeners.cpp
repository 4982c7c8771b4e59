// The concrete event listeners: touch (one by one, all at once), keyboard, custom.
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"

namespace engine {

// Builds and copies the listeners for touch, keyboard and custom events. Each constructor gives
// the base class a type and a listener id: a fixed string for touch and keyboard, the event name
// for custom ones. Each create() allocates the listener and passes it to autorelease() before
// returning it. Each clone() goes through create(), so a copy has the same type and id and takes
// the same autorelease step.
EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TouchOneByOne, "__touch_one_by_one") {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

// The handlers and the swallow flag are assigned one by one, so a field added to the class must be
// added here too, or copies will lose it.
EventListener* EventListenerTouchOneByOne::clone() const {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_swallowTouches = _swallowTouches;
    return copy;
}

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce()
    : EventListener(Type::TouchAllAtOnce, "__touch_all_at_once") {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

EventListener* EventListenerTouchAllAtOnce::clone() const {
    auto* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    return copy;
}

// One handler out of the four is enough; with none set the answer is false.
bool EventListenerTouchAllAtOnce::checkAvailable() const {
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::Keyboard, "__keyboard") {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListener* EventListenerKeyboard::clone() const {
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

EventListenerCustom::EventListenerCustom(const std::string& eventName,
                                         std::function<void(EventCustom*)> callback)
    : EventListener(Type::Custom, eventName), _callback(std::move(callback)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

// The name and the callback are constructor arguments, so create() rebuilds the whole listener and
// nothing is assigned afterwards.
EventListener* EventListenerCustom::clone() const {
    return create(getListenerId(), _callback);
}

} // namespace engine
