// Easing curves and the ease actions over them.
#include "engine/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace engine {

namespace easing {

// The ends are pinned: the formulas only reach them up to rounding.
float bounceOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The factor 7.5625 is 2.75 squared, so this first arc rises to 1 at t = 1/2.75. The three
    // later arcs are the same parabola moved sideways and up, so they meet at 1: the second dips
    // to 0.75 at 1.5/2.75 and is back at 1 at 2/2.75.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticOut(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The period is a divisor below, so zero or a negative value falls back to 0.3.
    if (period <= 0.0f) period = 0.3f;
    // A quarter period of shift puts the sine at -1 when t is 0, so the formula starts at -1 + 1 =
    // 0 and joins the pinned start without a jump.
    const float shift = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * std::numbers::pi_v<float> / period) +
           1.0f;
}

float easeIn(float t, float rate) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A rate of 2 turns t = 0.25 into 0.5. A rate of 0 has no reciprocal and leaves the time
    // linear.
    return rate == 0.0f ? t : std::pow(t, 1.0f / rate);
}

float sineOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::sin(t * std::numbers::pi_v<float> / 2.0f);
}

float backOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float overshoot = 1.70158f;
    t -= 1.0f;
    // Here t runs from -1 to 0. Halfway, t = -0.5 gives 0.25 * 0.35079 + 1, about 1.088, so the
    // target passes its goal before settling back at 1.
    return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
}

} // namespace easing

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        debugLog("ActionEase: created without an action");
        return false;
    }
    // The ease keeps its own reference, given back in the destructor, and takes over the inner
    // duration so that both span the same time.
    action->retain();
    _inner = action;
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    // The inner action is driven by update and not by step, so the ease alone keeps the clock.
    _inner->update(ease(time));
}

namespace {

// Deletes an ease that has no inner action; autoreleases it otherwise.
template <class T> T* finish(T* ease, ActionInterval* action) {
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

} // namespace

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return finish(new EaseBounceOut(), action);
}

EaseBounceOut* EaseBounceOut::clone() const {
    // The inner action is cloned first; if that fails or yields something other than an interval
    // action, there is no ease to build.
    auto* inner = dynamic_cast<ActionInterval*>(_inner->clone());
    return inner ? create(inner) : nullptr;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut();
    // Set before finish, which may delete the ease.
    ease->_period = period;
    return finish(ease, action);
}

EaseElasticOut* EaseElasticOut::clone() const {
    auto* inner = dynamic_cast<ActionInterval*>(_inner->clone());
    return inner ? create(inner, _period) : nullptr;
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    ease->_rate = rate;
    return finish(ease, action);
}

EaseIn* EaseIn::clone() const {
    auto* inner = dynamic_cast<ActionInterval*>(_inner->clone());
    return inner ? create(inner, _rate) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    ease->_rate = rate;
    return finish(ease, action);
}

EaseOut* EaseOut::clone() const {
    auto* inner = dynamic_cast<ActionInterval*>(_inner->clone());
    return inner ? create(inner, _rate) : nullptr;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return finish(new EaseSineOut(), action);
}

EaseSineOut* EaseSineOut::clone() const {
    auto* inner = dynamic_cast<ActionInterval*>(_inner->clone());
    return inner ? create(inner) : nullptr;
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return finish(new EaseBackOut(), action);
}

EaseBackOut* EaseBackOut::clone() const {
    auto* inner = dynamic_cast<ActionInterval*>(_inner->clone());
    return inner ? create(inner) : nullptr;
}

} // namespace engine
