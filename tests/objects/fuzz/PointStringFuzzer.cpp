// Fuzz target for point strings and `tokenize`. The input is the delimiter set, a NUL, then
// the text; the text is also read as a path of point strings (one per line), measured and
// reversed as the path set-up does.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/PathPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string delimiters = split == std::string::npos ? std::string(",") : input.substr(0, split);
    const std::string text = split == std::string::npos ? input : input.substr(split + 1);

    // The pieces are the text without its delimiters, none of them empty or holding one.
    std::vector<std::string> pieces{"kept"};
    tokenize(text, pieces, delimiters);
    if (pieces.front() != "kept") __builtin_trap();
    std::string joined, stripped;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].empty() || pieces[i].find_first_of(delimiters) != std::string::npos) __builtin_trap();
        joined += pieces[i];
    }
    for (char c : text)
        if (delimiters.find(c) == std::string::npos) stripped += c;
    if (!delimiters.empty() && joined != stripped) __builtin_trap();

    std::vector<std::string> strings;
    tokenize(text, strings, "\n");
    std::vector<PathPoint> points = pointsFromStrings(strings);
    for (const PathPoint& p : points)
        if (p.x != std::trunc(p.x) || p.y != std::trunc(p.y)) __builtin_trap();
    const int count = static_cast<int>(points.size());
    const float length = getPathLength(points.data(), count);
    if (!(length >= 0.0f) || length != std::trunc(length)) __builtin_trap();
    std::vector<PathPoint> reversed = points;
    reversePath(reversed.data(), count);
    for (int i = 0; i < count; ++i)
        if (reversed[i].x != points[count - 1 - i].x || reversed[i].y != points[count - 1 - i].y)
            __builtin_trap();

    // What a point string writes reads back, up to the whole number it holds. A few points
    // show it; the stream formatting is slow enough to starve the rest of the target.
    for (const PathPoint& p : std::vector<PathPoint>(points.begin(), points.begin() + std::min(count, 8))) {
        const PathPoint again = pointFromString(pointToString(p.x, p.y));
        if (std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f && (again.x != p.x || again.y != p.y))
            __builtin_trap();
    }
    return 0;
}
