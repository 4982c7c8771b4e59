// Shelf packing of sprite frames into one sheet texture, without rotation.
#pragma once

#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    std::vector<PackedRect> rects; // in the order of the input sizes
};

struct FrameSize {
    int width = 0;
    int height = 0;
};

// Tallest frames first, left to right on shelves, `padding` pixels around every frame (also at
// the sheet's edges). The sheet is about square, at most maxWidth wide. Throws when a frame
// is wider than maxWidth allows.
PackedSheet packShelves(const std::vector<FrameSize>& sizes, int maxWidth, int padding);

} // namespace assetgen
