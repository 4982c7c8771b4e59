// Small builders for the collision tests: prepared rectangles and polygons, a world-point matcher.
#pragma once

#include "collision/PolygonShape.h"
#include "collision/RectShape.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

// A w × h rectangle centred at (x, y), turned by the given engine degrees, prepared.
inline std::unique_ptr<RectShape> makeRect(float w, float h, float x, float y, float degrees = 0) {
    auto r = std::make_unique<RectShape>();
    r->initRect(w, h);
    r->setShapeRotate(degrees);
    r->setShapePosition(x, y);
    return r;
}

// A polygon at the origin, unturned, whose world outline is exactly the given points.
inline std::unique_ptr<PolygonShape> makePolygon(std::vector<_point> outline) {
    auto p = std::make_unique<PolygonShape>();
    p->initShapeWithPoints(outline.data(), static_cast<int>(outline.size()));
    p->setShapePosition(0, 0);
    return p;
}

MATCHER_P2(NearPoint, x, y, "") {
    return std::abs(arg.x - x) < 1e-4f && std::abs(arg.y - y) < 1e-4f;
}

inline testing::Matcher<std::vector<_point>> NearPoints(std::vector<_point> expected) {
    std::vector<testing::Matcher<_point>> each;
    for (const _point& p : expected) each.push_back(NearPoint(p.x, p.y));
    return testing::ElementsAreArray(each);
}
