// Moves its target along one cubic Bezier curve over a duration, reporting heading, facing and
// arrival to a listener. Stepped by hand by the object it moves.
#pragma once

#include "engine/Action.h"
#include "engine/Types.h"

class OnMoveListener;

// One coordinate of the cubic Bezier through p0..p3 at t in [0, 1].
float _cubic_bezier_point(float p0, float p1, float p2, float p3, float t);

class MoveByBezier : public engine::ActionInterval {
public:
    // Autoreleased.
    static MoveByBezier* create(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                                const engine::Vec2& p3, float duration);
    ~MoveByBezier() override;

    MoveByBezier* clone() const override { return nullptr; }
    MoveByBezier* reverse() const override { return nullptr; }
    // Places the target on p0.
    void startWithTarget(engine::Node* target) override;
    void step(float dt) override;
    // Places the target at B(time); reports heading and facing, and the arrival once the target
    // stands exactly on p3.
    void update(float time) override;
    virtual bool initWithPoint(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                               const engine::Vec2& p3, float duration);
    // The curve's direction at the elapsed fraction, in degrees clockwise.
    virtual float getAngle() const;
    void setListener(OnMoveListener* listener) { this->listener = listener; }

    OnMoveListener* listener = nullptr; // not owned
    engine::Vec2 p0, p1, p2, p3;
    float previousX = -1000.0f;

    MoveByBezier() = default;
};
