// Point strings and the measures of point lists.
#include "objects/PathPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(PathPointString, ReadsWholeNumbersBetweenTheFirstAndLastCharacter) {
    // The struct is unnamed because only this loop uses it. Each row goes through one call, and
    // the trace names the text so a failed row can be told from its neighbours.
    const struct Case {
        const char* text;
        float x, y;
    } cases[] = {
        {"{100,200}", 100, 200},
        {"{100.9,-5.5}", 100, -5}, // fractions dropped toward zero
        {"(7,8)", 7, 8},           // only the first and last characters are dropped
        {"{12}", 12, 0},           // a missing number reads as 0
        {"{}", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PathPoint p = pointFromString(c.text);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(PathPointString, WritesFloatsWithDefaultStreamFormatting) {
    EXPECT_EQ(pointToString(600, 12.5f), "{600,12.5}");
    EXPECT_EQ(pointToString(1136, -3), "{1136,-3}");
    // Default stream formatting keeps six significant digits, so 1234567 is written as 1.23457e+06
    // and its last digit is lost.
    EXPECT_EQ(pointToString(1234567, 0), "{1.23457e+06,0}");
    // The way back is lossy: 628.75 is written in full as {628.75,316}, but reading drops the
    // fraction and gives 628.
    const PathPoint back = pointFromString(pointToString(628.75f, 316));
    EXPECT_EQ(back.x, 628);
    EXPECT_EQ(back.y, 316);
}

TEST(PathPointTokenize, RunsOfDelimitersCountAsOneAndEdgesGiveNoEmptyPieces) {
    // The list starts with an entry to show that pieces are appended and that what the caller
    // already had stays in place.
    std::vector<std::string> pieces{"kept"};
    tokenize(",,12,,34,", pieces, ",");
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "12", "34"}));

    std::vector<std::string> mixed;
    // Each character of the last argument is a delimiter by itself, so "; " splits at a semicolon,
    // at a space and at a run of both.
    tokenize("a; b;;c", mixed, "; ");
    EXPECT_EQ(mixed, (std::vector<std::string>{"a", "b", "c"}));

    std::vector<std::string> none;
    tokenize(",,,", none, ",");
    EXPECT_TRUE(none.empty());
}

TEST(PathPointLength, TruncatesTheRunningTotalAfterEverySegment) {
    const PathPoint corners[] = {{0, 0}, {3, 4}, {3, 4}, {9, 12}};
    EXPECT_EQ(getPathLength(corners, 4), 15.0f);
    // Each half unit is cut before the next is added: 0 + 0.5 becomes 0 three times over, so a
    // path 1.5 long measures 0.
    const PathPoint halves[] = {{0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}};
    EXPECT_EQ(getPathLength(halves, 4), 0.0f);
    const PathPoint diagonal[] = {{0, 0}, {1, 1}, {2, 2}}; // 1.41 + 1.41 → 1 + 1
    EXPECT_EQ(getPathLength(diagonal, 3), 2.0f);
    EXPECT_EQ(getPathLength(corners, 1), 0.0f);
    // Beyond int's range the total stays a whole number of its own size.
    const PathPoint far[] = {{0, 0}, {3e9f, 0}, {3e9f, 4e9f}};
    // The sum of 7e9 is far above 2147483647, the top of a 32-bit int, so a total kept in an int
    // could not hold it.
    EXPECT_EQ(getPathLength(far, 3), std::trunc(3e9f + 4e9f));
}

TEST(PathPointLength, ReversePathTurnsTheOrderAround) {
    PathPoint points[] = {{1, 2}, {3, 4}, {5, 6}};
    reversePath(points, 3);
    EXPECT_EQ(points[0].x, 5);
    EXPECT_EQ(points[1].x, 3);
    EXPECT_EQ(points[2].y, 2);
}

} // namespace
