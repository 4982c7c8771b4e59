// Constant-speed travel along a polyline, stepped by the object it moves.
#include "objects/MoveByPath.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/PortableMath.h"
#include "objects/OnMoveListener.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

MoveByPath::MoveByPath() {
    // Bullet::changeDirection drops actions by this tag when it turns the bullet back.
    setTag(0);
}

MoveByPath::~MoveByPath() {
    delete[] points;
}

MoveByPath* MoveByPath::create(float duration, const PathPoint* points, int count) {
    auto* action = new MoveByPath();
    action->initWithPath(duration, points, count);
    action->autorelease();
    return action;
}

bool MoveByPath::initWithPath(float duration, const PathPoint* newPoints, int newCount) {
    initWithDuration(duration);
    // The old array is freed before the copy, so newPoints must not point into it.
    delete[] points;
    count = std::max(newCount, 0);
    points = new PathPoint[static_cast<size_t>(std::max(count, 1))];
    std::copy(newPoints, newPoints + count, points);
    // Truncated to a whole number after each segment: (0,0), (3,3), (6,6) gives 4, then 8, not
    // 8.49.
    length = getPathLength(points, count);
    return true;
}

void MoveByPath::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    if (count > 0) target->setPosition(points[0].x, points[0].y);
    segment = 1;
    progress = 0.0f;
}

void MoveByPath::step(float dt) {
    // The arrival is told once, by the step that uses up the duration.
    const bool wasDone = isDone();
    ActionInterval::step(dt);
    if (isDone()) {
        if (!wasDone && listener) listener->onFinishMove();
        return;
    }
    // Progress is the distance into the current segment, not along the whole path: with duration 2
    // and length 600, a dt of 0.1 adds 30.
    progress += dt / getDuration() * length;
    // Distance left over at a corner carries into the next segment: 13 units over segments of 10
    // and 20 end 3 into the second.
    while (segment < count) {
        const PathPoint& from = points[segment - 1];
        const PathPoint& to = points[segment];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float segmentLength = std::sqrt(dx * dx + dy * dy);
        // Repeated points make a zero-length segment, which is passed over here instead of being
        // divided by.
        if (segmentLength > 0.0f && progress <= segmentLength) {
            const double r = static_cast<double>(progress) / segmentLength;
            _target->setPosition(static_cast<float>((1.0 - r) * from.x + r * to.x),
                                 static_cast<float>((1.0 - r) * from.y + r * to.y));
            return;
        }
        _target->setPosition(to.x, to.y);
        ++segment;
        progress -= segmentLength;
    }
}

int MoveByPath::headingSegment() const {
    // Once the last point is passed, segment equals count, so the last segment's heading is kept.
    // Callers check for two points first, as they read index i - 1.
    return std::min(segment, count - 1);
}

void MoveByPath::update(float) {
    // A single point has no heading.
    if (!listener || count < 2) return;
    const int i = headingSegment();
    listener->onRotote(getAngle());
    listener->onFlip(points[i].x < points[i - 1].x);
}

float MoveByPath::getAngle() const {
    if (count < 2) return 0.0f;
    const int i = headingSegment();
    return -engine::portableAtan2(points[i].y - points[i - 1].y, points[i].x - points[i - 1].x) *
           kDegreesPerRadian;
}
