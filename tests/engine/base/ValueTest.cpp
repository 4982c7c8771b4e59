/*
 * Checks through a table that a Value converts to other types without failing, where a text that
 * is no number reads as 0.
 */
#include <gtest/gtest.h>

#include "engine/Value.h"

namespace {

TEST(Value, ConversionsAreLenient) {
    using engine::Value;
    struct Case {
        Value value;
        bool asBool;
        int asInt;
        double asDouble;
        const char* asString;
    };
    // 2.5 is cut to 2, 1e12 is clamped to the largest int, and of the texts only "false" is false.
    const Case cases[] = {
        {Value(), false, 0, 0.0, ""},        {Value(true), true, 1, 1.0, "true"},
        {Value(-3), true, -3, -3.0, "-3"},   {Value(2.5), true, 2, 2.5, "2.5"},
        {Value(0.1), true, 0, 0.1, "0.1"},   {Value(1e12), true, 2147483647, 1e12, "1e+12"},
        {Value("12"), true, 12, 12.0, "12"}, {Value("false"), false, 0, 0.0, "false"},
        {Value("abc"), true, 0, 0.0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    EXPECT_TRUE(Value(5).asValueMap().empty());
}

} // namespace
