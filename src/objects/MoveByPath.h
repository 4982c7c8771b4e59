// Moves its target along a polyline at constant speed, reporting heading, facing and arrival
// to a listener. Stepped by hand by the object it moves.
#pragma once

#include <vector>

#include "engine/Action.h"
#include "objects/PathPoint.h"

class OnMoveListener;

class MoveByPath : public engine::ActionInterval {
public:
    // Autoreleased; the points are copied. Its engine tag is 0, the mark of a path movement.
    static MoveByPath* create(float duration, const PathPoint* points, int count);
    ~MoveByPath() override;

    bool initWithPath(float duration, const PathPoint* points, int count);
    void setListener(OnMoveListener* listener) { this->listener = listener; }
    // The heading of the segment being approached, in degrees clockwise.
    float getAngle() const;

    // Never copied or reversed: both null.
    MoveByPath* clone() const override { return nullptr; }
    MoveByPath* reverse() const override { return nullptr; }
    // Places the target on the first point.
    void startWithTarget(engine::Node* target) override;
    // Advances the target by dt of travel; on the step that uses up the duration it reports
    // the arrival instead of moving.
    void step(float dt) override;
    // Reports heading and facing of the current segment (the one reached in the last step).
    void update(float time) override;

    OnMoveListener* listener = nullptr; // not owned
    PathPoint* points = nullptr;        // owned
    int count = 0;
    float length = 0.0f;
    int segment = 1;
    float progress = 0.0f;

    MoveByPath();

private:
    int headingSegment() const;
};
