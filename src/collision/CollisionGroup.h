// A resolver bucket: the shapes that share one pair of category and mask bits, in filing order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ShapeCollision;

class CollisionGroup {
public:
    CollisionGroup(int32_t categoryBits, int32_t maskBits) : category(categoryBits), mask(maskBits) {}

    int32_t category;
    int32_t mask;
    std::vector<ShapeCollision*> shapes; // not owned
    // Entries of shapes taken out, null until the list is compacted (the resolver does that
    // before anyone reads it).
    size_t removed = 0;
};
