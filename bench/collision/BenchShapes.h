// Random rectangles for the collision benchmarks, and the same rectangles as Box2D boxes.
#pragma once

#include "collision/RectShape.h"

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

struct BoxSpec {
    float w, h, x, y, degrees;
};

inline std::unique_ptr<RectShape> toRect(const BoxSpec& s) {
    auto r = std::make_unique<RectShape>();
    r->initRect(s.w, s.h);
    r->setShapeRotate(s.degrees);
    r->setShapePosition(s.x, s.y);
    return r;
}

// Box2D turns anticlockwise in radians; the engine's degrees turn clockwise.
struct Box2dBox {
    explicit Box2dBox(const BoxSpec& s) : xf(b2Vec2(s.x, s.y), b2Rot(-s.degrees * b2_pi / 180)) {
        shape.SetAsBox(s.w / 2, s.h / 2);
    }
    b2PolygonShape shape;
    b2Transform xf;
};

inline BoxSpec randomBox(std::mt19937& rng, float x, float y, float minSize = 10, float maxSize = 100) {
    std::uniform_real_distribution<float> size(minSize, maxSize), turn(0, 360);
    return {size(rng), size(rng), x, y, turn(rng)};
}
