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
    // Truncated in float: a whole number cast to int and back, without the undefined cast of
    // totals beyond int's range.
    float total = 0.0f;
    for (int i = 1; i < count; ++i) {
        const float dx = points[i].x - points[i - 1].x;
        const float dy = points[i].y - points[i - 1].y;
        total = std::trunc(total + std::sqrt(dx * dx + dy * dy));
    }
    return total;
}

void reversePath(PathPoint* points, int count) {
    if (count > 1) std::reverse(points, points + count);
}
