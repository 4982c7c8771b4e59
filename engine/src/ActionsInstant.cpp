// Instant actions.
#include "engine/ActionsInstant.h"

#include "ActionFeed.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// Gives the new action's first reference to the autorelease pool, so a caller that wants to keep
// it must retain it.
template <class T> T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

} // namespace

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->_function = std::move(function);
    return autoreleased(action);
}

void CallFunc::update(float) {
    // The function may drop the last reference to this action (and so to itself).
    detail::HoldAction hold(this);
    // Calling an empty std::function throws, so an action created without a function does nothing.
    if (_function) _function();
}

CallFunc* CallFunc::clone() const {
    // The clone has its own copy of the function; values captured by copy are copied as they are
    // now.
    return CallFunc::create(_function);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->_function = std::move(function);
    return autoreleased(action);
}

void CallFuncN::update(float) {
    // Held for the same reason as in CallFunc. The function gets the target as it stands, without
    // a null check.
    detail::HoldAction hold(this);
    if (_function) _function(_target);
}

CallFuncN* CallFuncN::clone() const {
    return CallFuncN::create(_function);
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

// Show and Hide reverse into each other; the visibility the node had before is not remembered.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

void ToggleVisibility::update(float) {
    // Depends on the state at the moment it runs, so running it twice restores the node.
    if (_target) _target->setVisible(!_target->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return autoreleased(action);
}

void RemoveSelf::update(float) {
    // The removal may take this action out of ActionManager during its own step, so no member is
    // used after the call.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return autoreleased(action);
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

FlipX* FlipX::create(bool flipped) {
    auto* action = new FlipX();
    action->_flipped = flipped;
    return autoreleased(action);
}

void FlipX::update(float) {
    // On a node that is not a sprite this just logs. The action still finishes, since step marks
    // it done before update, and a sequence carries on.
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
        sprite->setFlippedX(_flipped);
    } else if (_target) {
        debugLog("FlipX: %s is not a sprite", _target->getDescription().c_str());
    }
}

FlipY* FlipY::create(bool flipped) {
    auto* action = new FlipY();
    action->_flipped = flipped;
    return autoreleased(action);
}

void FlipY::update(float) {
    // Works as in FlipX, for the vertical axis.
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
        sprite->setFlippedY(_flipped);
    } else if (_target) {
        debugLog("FlipY: %s is not a sprite", _target->getDescription().c_str());
    }
}

} // namespace engine
