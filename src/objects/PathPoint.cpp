// The point-string format and the measures of point lists.
#include "objects/PathPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib> // atoi: leading digits with a sign, the fraction dropped

void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters) {
    std::string::size_type start = text.find_first_not_of(delimiters, 0);
    while (start != std::string::npos) {
        const std::string::size_type end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

std::string pointToString(float x, float y) {
    return "{" + patch::to_string(x) + "," + patch::to_string(y) + "}";
}

PathPoint pointFromString(const std::string& text) {
    if (text.size() < 2) return {};
    std::vector<std::string> pieces;
    tokenize(text.substr(1, text.size() - 2), pieces, ",");
    PathPoint point;
    if (!pieces.empty()) point.x = static_cast<float>(std::atoi(pieces[0].c_str()));
    if (pieces.size() > 1) point.y = static_cast<float>(std::atoi(pieces[1].c_str()));
    return point;
}

std::vector<PathPoint> pointsFromStrings(const std::vector<std::string>& strings) {
    std::vector<PathPoint> points;
    points.reserve(strings.size());
    for (const std::string& text : strings) points.push_back(pointFromString(text));
    return points;
}

float getPathLength(const PathPoint* points, int count) {
    // The largest float below 2^31: a total past it (points far out, or not numbers) stays
    // there rather than overflowing the whole-number counter.
    constexpr float kLongest = 2147483520.0f;
    int total = 0;
    for (int i = 1; i < count; ++i) {
        const float dx = points[i].x - points[i - 1].x;
        const float dy = points[i].y - points[i - 1].y;
        const float sum = static_cast<float>(total) + std::sqrt(dx * dx + dy * dy);
        total = sum < kLongest ? static_cast<int>(sum) : static_cast<int>(kLongest);
    }
    return static_cast<float>(total);
}

void reversePath(PathPoint* points, int count) {
    if (count > 1) std::reverse(points, points + count);
}
