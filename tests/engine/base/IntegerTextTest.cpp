// Decimal integer text, read whole or by its leading number.
#include "engine/IntegerText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Blanks and a sign are taken before the digits, but anything after them, even a blank, spoils the
// whole reading: "12 " gives nothing whole and 12 leading. A number beyond 64 bits gives nothing
// either way, rather than the clamped limit strtoll returns. Only decimal is read, so "0x10" leads
// with 0.
TEST(IntegerText, ReadsAsStrtollWithTheWholeTextOrItsLeadingNumber) {
    struct Case {
        std::string text;
        std::optional<long long> whole, leading;
    };
    const Case cases[] = {
        {"42", 42, 42},
        {" \t-7", -7, -7},
        {"+3", 3, 3},
        {"007", 7, 7},
        {"12x", std::nullopt, 12},
        {"12 ", std::nullopt, 12},
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807LL},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"-99999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"x12", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, 1},
        {"0x10", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(engine::parseInteger(c.text), c.whole);
        EXPECT_EQ(engine::parseLeadingInteger(c.text), c.leading);
    }
}

} // namespace
