/*
 * Checks the log with its message box, the clock that can be held at a set time, and the
 * conversions of Value. Log lines go to the current sink, except while a LogCapture is alive and
 * takes them instead. Sink, message box hook and fixed time outlast the test that sets them, so
 * each is put back before that test ends.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Value.h"

namespace {

TEST(Log, CaptureSeesLinesFromEveryThreadAndRestoresTheSink) {
    std::vector<std::string> outer;
    engine::setLogSink([&](const std::string& line) { outer.push_back(line); });
    {
        engine::LogCapture log;
        std::string longWord(2000, 'w');
        // Joined at once, so the worker's line is sure to come before the long one.
        std::thread([&] { engine::debugLog("from %s %d", "worker", 7); }).join();
        engine::debugLog("long %s end\n", longWord.c_str());
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "from worker 7");
        EXPECT_EQ(lines[1], "long " + longWord + " end"); // the trailing newline is not part of the line
    }
    engine::debugLog("after");
    engine::setLogSink(nullptr);
    // Holding only this line shows both that the capture kept its lines to itself and that the
    // earlier sink came back.
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

TEST(Log, MessageBoxGoesToTheHookOrTheLog) {
    std::string seen;
    engine::setMessageBoxHook(
        [&](const std::string& text, const std::string& title) { seen = title + "|" + text; });
    engine::messageBox("shared!", "share success");
    engine::setMessageBoxHook(nullptr);
    EXPECT_EQ(seen, "share success|shared!");

    // With no hook set the box falls back to the log, and the title shows even when the text is
    // empty.
    engine::LogCapture log;
    engine::messageBox("", "share cancel");
    EXPECT_TRUE(log.contains("share cancel"));
}

TEST(Clock, FixedClockAdvancesOnlyWhenTold) {
    engine::Clock::fix(1431648000.25);
    EXPECT_EQ(engine::Clock::now(), 1431648000.25);
    EXPECT_EQ(engine::Clock::nowSeconds(), 1431648000L);
    engine::Clock::advance(86400);
    EXPECT_EQ(engine::Clock::nowSeconds(), 1431648000L + 86400);
    // Past 2038, beyond 32 bits: the seconds stay whole on 32-bit processors too.
    engine::Clock::fix(4102444800.5);
    EXPECT_EQ(engine::Clock::nowSeconds(), 4102444800LL);
    engine::Clock::unfix();
    EXPECT_FALSE(engine::Clock::isFixed());
    EXPECT_GT(engine::Clock::now(), 1.6e9);
}

// No conversion fails. Fractions are cut (2.5 gives 2), 1e12 is clamped to the largest int, and
// text that is no number counts as 0. Text is true unless it says otherwise: "abc" is true,
// "false" is not.
TEST(Value, ConversionsAreLenient) {
    using engine::Value;
    struct Case {
        Value value;
        bool asBool;
        int asInt;
        double asDouble;
        const char* asString;
    };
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
