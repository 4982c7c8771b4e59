// A resolver with the game's categories, and a handler target that records every call.
#pragma once

#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Category, mask and collision type of the game's objects.
struct ShapeBits {
    int category, mask, type;
};
// Each mask is the sum of the categories its shape may meet, and the table is symmetric: 14 = 2 +
// 4 + 8 lets the player meet bullets, enemies and projectiles, and their masks 29, 27 and 7 all
// contain the player's 1. No mask contains its own category, so a change to one row needs its
// counterpart changed too.
inline constexpr ShapeBits playerBits{1, 14, 1};
inline constexpr ShapeBits bulletBits{2, 29, 2};
inline constexpr ShapeBits enemyBits{4, 27, 4};
inline constexpr ShapeBits projectileBits{8, 7, 8};
inline constexpr ShapeBits wallBits{16, 6, 16};

using ShapePairs = std::vector<std::pair<ShapeCollision*, ShapeCollision*>>;

struct ContactRecorder {
    void onBegin(ShapeCollision* a, ShapeCollision* b) { begins.emplace_back(a, b); }
    void onEnd(ShapeCollision* a, ShapeCollision* b) { ends.emplace_back(a, b); }
    void clear() {
        begins.clear();
        ends.clear();
    }
    // Pairs stay in call order with repeats kept, so comparing the vectors also checks order and
    // double reports.
    ShapePairs begins, ends;
};

class ResolverTest : public testing::Test {
protected:
    // The cast is unchecked, so kind 2 must stay the rectangle kind.
    RectShape* addRect(ShapeBits bits, float x, float y, float w = 10, float h = 10) {
        auto* r = static_cast<RectShape*>(resolver.createShape(2));
        r->initRect(w, h);
        r->setShapePosition(x, y);
        r->categoryBits = bits.category;
        r->maskBits = bits.mask;
        r->collisionType = bits.type;
        return r;
    }
    void listen(int typeA, int typeB) {
        // The last argument selects the event: 1 for begin, 0 for end.
        resolver.addHandler(&recorder, &ContactRecorder::onBegin, typeA, typeB, 1);
        resolver.addHandler(&recorder, &ContactRecorder::onEnd, typeA, typeB, 0);
    }

    CollisionResolver resolver;
    ContactRecorder recorder;
};
