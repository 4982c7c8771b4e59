/*
 * Checks where log lines and message boxes end up. A LogCapture takes over from the installed sink
 * for as long as it lives and then hands back; a message box goes to its hook, or to the log when
 * there is none. Tests clear the sink and hook they set.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace {

TEST(Log, CaptureSeesLinesFromEveryThreadAndRestoresTheSink) {
    std::vector<std::string> outer;
    engine::setLogSink([&](const std::string& line) { outer.push_back(line); });
    {
        engine::LogCapture log;
        // Far longer than an ordinary line, to show that formatting does not cut it.
        std::string longWord(2000, 'w');
        std::thread([&] { engine::debugLog("from %s %d", "worker", 7); }).join();
        engine::debugLog("long %s end\n", longWord.c_str());
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "from worker 7");
        EXPECT_EQ(lines[1], "long " + longWord + " end"); // the trailing newline is not part of the line
    }
    engine::debugLog("after");
    engine::setLogSink(nullptr);
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

TEST(Log, MessageBoxGoesToTheHookOrTheLog) {
    std::string seen;
    engine::setMessageBoxHook(
        [&](const std::string& text, const std::string& title) { seen = title + "|" + text; });
    engine::messageBox("shared!", "share success");
    engine::setMessageBoxHook(nullptr);
    EXPECT_EQ(seen, "share success|shared!");

    engine::LogCapture log;
    engine::messageBox("", "share cancel");
    EXPECT_TRUE(log.contains("share cancel"));
}

} // namespace
