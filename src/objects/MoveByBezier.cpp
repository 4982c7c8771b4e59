// Travel along one cubic Bezier curve, stepped by the object it moves.
#include "objects/MoveByBezier.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/PortableMath.h"
#include "objects/OnMoveListener.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

// The four weights sum to 1, so the result blends the coordinates: 0, 0, 100, 100 at t = 0.5 gives
// 37.5 + 12.5 = 50. At t = 1, u is 0 and the result is exactly p3, which the arrival test in
// update relies on.
float _cubic_bezier_point(float p0, float p1, float p2, float p3, float t) {
    const float u = 1.0f - t;
    return p0 * u * u * u + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
}

MoveByBezier::~MoveByBezier() = default;

MoveByBezier* MoveByBezier::create(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                                   const engine::Vec2& p3, float duration) {
    auto* action = new MoveByBezier();
    action->initWithPoint(p0, p1, p2, p3, duration);
    action->autorelease();
    return action;
}

bool MoveByBezier::initWithPoint(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                                 const engine::Vec2& d, float duration) {
    initWithDuration(duration);
    p0 = a;
    p1 = b;
    p2 = c;
    p3 = d;
    return true;
}

void MoveByBezier::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    target->setPosition(p0);
}

void MoveByBezier::step(float dt) {
    ActionInterval::step(dt);
}

void MoveByBezier::update(float t) {
    // Read before the move, since the facing below compares the new x with it; an unchanged x
    // counts as not leftwards.
    previousX = _target->getPositionX();
    _target->setPosition(_cubic_bezier_point(p0.x, p1.x, p2.x, p3.x, t),
                         _cubic_bezier_point(p0.y, p1.y, p2.y, p3.y, t));
    if (!listener) return;
    listener->onRotote(getAngle());
    listener->onFlip(_target->getPositionX() < previousX);
    if (_target->getPosition() == p3) listener->onFinishMove();
}

float MoveByBezier::getAngle() const {
    // A zero duration counts as the end of the curve, which avoids dividing by it; the cap covers
    // elapsed time beyond the duration.
    const float s = getDuration() > 0.0f ? std::min(getElapsed() / getDuration(), 1.0f) : 1.0f;
    const float u = 1.0f - s;
    // The curve's derivative: at s = 0 just 3 * (p1 - p0) is left, so the heading starts towards
    // p1.
    const float dx =
        3.0f * u * u * (p1.x - p0.x) + 6.0f * u * s * (p2.x - p1.x) + 3.0f * s * s * (p3.x - p2.x);
    const float dy =
        3.0f * u * u * (p1.y - p0.y) + 6.0f * u * s * (p2.y - p1.y) + 3.0f * s * s * (p3.y - p2.y);
    // Negated because atan2 grows counterclockwise: dx = 0, dy = 10 gives -90.
    return -engine::portableAtan2(dy, dx) * kDegreesPerRadian;
}
