// The action bases: the timing shared by every interval action and the one-shot instant step.
#include "engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {}

bool Action::isDone() const {
    return true;
}

Action* Action::reverse() const {
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _overrun = 0.0f;
    _firstTick = true;
    _done = false;
}

bool ActionInterval::reachesEnd(double elapsed, float duration) {
    return elapsed >= static_cast<double>(duration) * (1.0 - 1e-6) - 1e-7;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    if (_firstTick) {
        _firstTick = false;
    } else {
        _elapsed += std::max(dt, 0.0f);
    }
    float t;
    if (reachesEnd(_elapsed, _duration)) {
        _done = true;
        _overrun = static_cast<float>(std::max(_elapsed - _duration, 0.0));
        t = 1.0f;
    } else {
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
    _overrun = 0.0f;
}

void ActionInstant::step(float dt) {
    if (_done) return;
    // Marked first, so that a callback that starts this action again is not undone.
    _done = true;
    _overrun = std::max(dt, 0.0f);
    update(1.0f);
}

} // namespace engine
