// Shelf packing of sprite frames into one sheet texture.
#include "SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace assetgen {

PackedSheet packShelves(const std::vector<FrameSize>& sizes, int maxWidth, int padding) {
    PackedSheet sheet;
    sheet.rects.resize(sizes.size());
    // No frames give a sheet of 0 by 0, without even the padding.
    if (sizes.empty()) return sheet;

    double area = 0;
    int widest = 0;
    for (const FrameSize& s : sizes) {
        if (s.width <= 0 || s.height <= 0) throw std::invalid_argument("a frame has no size");
        area += double(s.width + padding) * (s.height + padding);
        widest = std::max(widest, s.width);
    }
    if (widest + 2 * padding > maxWidth)
        throw std::invalid_argument("a frame of width " + std::to_string(widest) +
                                    " does not fit a sheet of width " + std::to_string(maxWidth));
    // Shelves waste some room at their ends; aim a little wider than the square root.
    int width = int(std::ceil(std::sqrt(area) * 1.1)) + padding;
    // The check above keeps the lower bound from passing maxWidth, as clamp requires. One 100 by
    // 10 frame with padding 2 aims at 41, so the bound raises it to 104.
    width = std::clamp(width, widest + 2 * padding, maxWidth);

    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, so each rectangle can be stored at its input position; stability keeps equal
    // heights in input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a].height > sizes[b].height; });

    int x = padding, y = padding, shelfHeight = 0, usedWidth = 0;
    for (std::size_t index : order) {
        const FrameSize& s = sizes[index];
        // The width admits the widest frame plus both margins, so a frame at the start of a shelf
        // does not wrap again.
        if (x + s.width + padding > width) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        sheet.rects[index] = {x, y, s.width, s.height};
        x += s.width + padding;
        // x already includes the right-hand padding, so the largest x is the sheet's full width.
        usedWidth = std::max(usedWidth, x);
        shelfHeight = std::max(shelfHeight, s.height);
    }
    sheet.width = usedWidth;
    sheet.height = y + shelfHeight + padding;
    return sheet;
}

} // namespace assetgen
