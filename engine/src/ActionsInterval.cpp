// Property actions. At t = 1 each "to" action sets its goal exactly, not start + (goal - start).
#include "engine/ActionsInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    // Computed in float because the difference may be negative: from 200 to 100 at 0.25 gives 175.
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // An overshooting ease passes t above 1. From 0 to 255 at 1.088 the value is about 277, which
    // would wrap round to 21 without the clamp.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

// MoveBy, MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->_delta = delta;
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read when the action starts, not when it is created, so a repeated MoveBy goes on from where
    // the last run ended.
    _start = target->getPosition();
    _end = _start + _delta;
}

void MoveBy::update(float time) {
    // The exact test is reliable because the step and the easing curves pass 1.0f itself at the
    // end. Times above 1 take the formula, so an overshooting ease can go past the goal.
    if (_target) _target->setPosition(time == 1.0f ? _end : _start + _delta * time);
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->_goal = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    // The base must run first, as it reads _start. The _end it works out from the old _delta is
    // replaced below, which also makes a restart from another position correct.
    MoveBy::startWithTarget(target);
    _delta = _goal - _start;
    _end = _goal;
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _goal);
}

// JumpBy, JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration);
    action->_delta = delta;
    action->_height = height;
    // Fewer than one jump is raised to one, so the arc is always there.
    action->_jumps = std::max(jumps, 1);
    action->autorelease();
    return action;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _end = _start + _delta;
}

void JumpBy::update(float time) {
    if (!_target) return;
    // Sets the goal itself, free of rounding in the delta and of any remaining lift.
    if (time == 1.0f) {
        _target->setPosition(_end);
        return;
    }
    // Each hop is a parabola over its share of the time; it is 0 at every landing.
    const float hop = std::fmod(time * static_cast<float>(_jumps), 1.0f);
    // The product hop * (1 - hop) peaks at 0.25, so the factor 4 makes the peak equal to _height.
    // With two jumps, time 0.25 gives hop 0.5, the top of the first arc.
    const float lift = _height * 4.0f * hop * (1.0f - hop);
    _target->setPosition(_start + Vec2(_delta.x * time, _delta.y * time + lift));
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const {
    return JumpBy::create(_duration, -_delta, _height, _jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration);
    action->_goal = position;
    action->_height = height;
    action->_jumps = std::max(jumps, 1);
    action->autorelease();
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    // As in MoveTo, the base reads _start first, then the delta and end are set from the goal.
    JumpBy::startWithTarget(target);
    _delta = _goal - _start;
    _end = _goal;
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(_duration, _goal, _height, _jumps);
}

// ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->_endX = scaleX;
    action->_endY = scaleY;
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept from the start so that update works from fixed ends and not from the scale it set last.
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float time) {
    if (!_target) return;
    if (time == 1.0f) {
        _target->setScale(_endX, _endY);
    } else {
        // The axes are scaled separately, so each can have its own start and goal.
        _target->setScale(_startX + (_endX - _startX) * time, _startY + (_endY - _startY) * time);
    }
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _endX, _endY);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->_byX = scaleX;
    action->_byY = scaleY;
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors apply to the scale found at the start: 2 by 1.5 ends at 3. The factors
    // themselves stay unchanged, so a restart multiplies again from the new scale.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _byX, _byY);
}

ScaleBy* ScaleBy::reverse() const {
    // No factor can undo a scale to zero. The null result also makes a sequence or spawn with this
    // action irreversible.
    if (_byX == 0.0f || _byY == 0.0f) return nullptr;
    return ScaleBy::create(_duration, 1.0f / _byX, 1.0f / _byY);
}

// RotateTo, RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->_goal = degrees;
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns, so a node at 370 degrees is treated as being at 10.
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = _goal - _start;
    _diff = std::fmod(_diff, 360.0f);
    // Picks the shorter way round. From 10 to 350 the difference of 340 becomes -20, and the node
    // ends at -10, the same direction as 350 but not the same number.
    if (_diff > 180.0f) _diff -= 360.0f;
    if (_diff < -180.0f) _diff += 360.0f;
}

void RotateTo::update(float time) {
    if (!_target) return;
    _target->setRotation(_start + _diff * time);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(_duration, _goal);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->_degrees = degrees;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike RotateTo, nothing is reduced to one turn here, so 720 degrees makes two full turns.
    _start = target->getRotation();
}

void RotateBy::update(float time) {
    if (_target) _target->setRotation(_start + _degrees * time);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(_duration, _degrees);
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(_duration, -_degrees);
}

// FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->_to = opacity;
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float time) {
    // The rounding and clamping in lerpByte keep the opacity within 0 to 255 even under an
    // overshooting ease.
    if (_target) _target->setOpacity(lerpByte(_from, _to, time));
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _to);
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    // Just the goal is fixed; FadeTo reads the start from the node, so a half-transparent node
    // fades in from where it is.
    action->_to = 255;
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

FadeTo* FadeIn::reverse() const {
    // Fades to 0, not to the opacity the node had before the fade in.
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    // As with FadeIn, the start is the opacity the node has when the action starts.
    action->_to = 0;
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// TintTo

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->_to = color;
    action->autorelease();
    return action;
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float time) {
    if (!_target) return;
    // The three channels are blended separately, each rounded and clamped by itself.
    _target->setColor(Color3B(lerpByte(_from.r, _to.r, time), lerpByte(_from.g, _to.g, time),
                              lerpByte(_from.b, _to.b, time)));
}

TintTo* TintTo::clone() const {
    return TintTo::create(_duration, _to);
}

// DelayTime

DelayTime* DelayTime::create(float duration) {
    // Serves through its duration alone: in a sequence it holds back the next child.
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}

DelayTime* DelayTime::reverse() const {
    // A wait has no direction, so its reverse is another wait of the same length.
    return DelayTime::create(_duration);
}

// Blink

Blink* Blink::create(float duration, int times) {
    auto* action = new Blink();
    action->initWithDuration(duration);
    // At least one blink, since update divides by this count.
    action->_times = std::max(times, 1);
    action->autorelease();
    return action;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Saved so that a node that was hidden before is hidden again afterwards.
    _originalVisible = target->isVisible();
}

void Blink::update(float time) {
    if (!_target) return;
    if (time >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(_times);
    // A slice is hidden in its first half and shown in its second. With two blinks a slice is 0.5,
    // so time 0.1 is hidden and 0.3 visible.
    _target->setVisible(std::fmod(time, slice) >= slice / 2.0f);
}

void Blink::stop() {
    // An action stopped before time 1 may be in a hidden half, so the saved visibility is put back
    // here too.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return Blink::create(_duration, _times);
}

Blink* Blink::reverse() const {
    // The pattern is simply built again with the same count, as there is no end state to go back
    // from.
    return Blink::create(_duration, _times);
}

} // namespace engine
