// Paths as text and as points: the point string "{x,y}", the readers and writers of point
// lists, and the measures the movements use.
#pragma once

#include <sstream>
#include <string>
#include <vector>

struct PathPoint {
    float x = 0.0f;
    float y = 0.0f;
};

namespace patch {
// Default stream formatting: six significant digits, so 600, 12.5, 1136.
template <typename T> std::string to_string(const T& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}
} // namespace patch

// Appends the pieces of `text` between delimiter characters (any character of `delimiters`);
// runs of delimiters count as one, so no piece is empty.
void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);

// "{" + x + "," + y + "}".
std::string pointToString(float x, float y);
// Drops the first and last character and reads two whole numbers separated by ",": the fraction
// is lost ("{100.9,-5.5}" is (100, -5)), a missing number reads as 0.
PathPoint pointFromString(const std::string& text);
std::vector<PathPoint> pointsFromStrings(const std::vector<std::string>& strings);

// The sum of the segment lengths, the running total truncated to a whole number after every
// segment. 0 for fewer than two points.
float getPathLength(const PathPoint* points, int count);
// In place.
void reversePath(PathPoint* points, int count);
