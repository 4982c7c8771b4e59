/*
 * Runs the desktop analytics service against a real file and reads back what it wrote, one JSON
 * object per line. Records are held in memory until a dispatch, a session stop or the object's
 * destruction writes them out. The fixture gives each test its own folder and a fixed clock, so
 * that times can be compared exactly.
 */
#include "services/DesktopAnalytics.h"

#include <json/json.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the test name, so tests running in parallel processes
// don't write to the same file.
class DesktopAnalyticsLog : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vornel-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run may carry the same name;
        // its lines would upset the counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "analytics.jsonl").string();
        engine::Clock::fix(1766460121.25); // 2025-12-23T03:22:01.250Z
    }
    void TearDown() override {
        // The fixed time is global, so it has to be released for the tests that follow.
        engine::Clock::unfix();
        fs::remove_all(dir);
    }
    // A file that does not exist yet reads as no lines, which lets a test check that nothing has
    // been written. A line that won't parse fails the test but still takes its place in the
    // result, so the indexes stay in step with the file.
    std::vector<Json::Value> lines() const {
        std::vector<Json::Value> parsed;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            Json::Value value;
            Json::CharReaderBuilder builder;
            std::string errors;
            std::istringstream stream(line);
            EXPECT_TRUE(Json::parseFromStream(builder, stream, &value, &errors)) << line << ": " << errors;
            parsed.push_back(value);
        }
        return parsed;
    }
    fs::path dir;
    std::string path;
};

TEST_F(DesktopAnalyticsLog, LinesReachTheFileWhenHitsAreDispatched) {
    DesktopAnalytics analytics(path);
    analytics.startSession();
    analytics.logScreen("Home Screen");
    // The session start is pending too: neither of the two calls above has touched the file.
    EXPECT_TRUE(lines().empty()) << "screens wait for the next dispatch";

    analytics.logEvent("EventCategoryPlay", "EventActionClick", "", 1);
    analytics.dispatchHits();
    const auto written = lines();
    // One dispatch writes the whole backlog in call order: session, screen, event.
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["type"].asString(), "session");
    EXPECT_EQ(written[0]["state"].asString(), "start");
    EXPECT_EQ(written[1]["screen"].asString(), "Home Screen");
    EXPECT_EQ(written[2]["category"].asString(), "EventCategoryPlay");
    EXPECT_EQ(written[2]["action"].asString(), "EventActionClick");
    EXPECT_EQ(written[2]["label"].asString(), "");
    EXPECT_EQ(written[2]["value"].asInt(), 1);
    // The quarter second of the fixed clock shows up as .250.
    EXPECT_EQ(written[2]["time"].asString(), "2025-12-23T03:22:01.250Z");
}

TEST_F(DesktopAnalyticsLog, AwkwardTextStillMakesValidJson) {
    {
        DesktopAnalytics analytics(path);
        // Covers quotes, a backslash, a newline, valid multi-byte text, two bytes that are not
        // UTF-8 and a control character. The newline must be escaped, or the record would spread
        // over two lines and break the reader.
        analytics.logEvent("say \"hi\"\\\n", "Zo\xC3\xAB \xF0\x9F\x98\x80", "bad \xFF\xC0 bytes\x01", -3);
    } // going away writes what is pending
    const auto written = lines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["category"].asString(), "say \"hi\"\\\n");
    EXPECT_EQ(written[0]["action"].asString(), "Zo\xC3\xAB \xF0\x9F\x98\x80");
    // Each bad byte is replaced by its own U+FFFD, written EF BF BD, so two bad bytes give two of
    // them. The control character comes back unchanged.
    EXPECT_EQ(written[0]["label"].asString(), "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes\x01");
    EXPECT_EQ(written[0]["value"].asInt(), -3);
}

// Opening an existing file must keep its contents: one line from the first object and one from the
// second make two.
TEST_F(DesktopAnalyticsLog, StopAppendsToWhatAnEarlierRunWrote) {
    {
        DesktopAnalytics first(path);
        first.logScreen("Home Screen");
        first.dispatchHits();
    }
    DesktopAnalytics second(path);
    // Nothing is dispatched and the object is still alive when the file is read, so the stop
    // itself must write.
    second.stopSession();
    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1]["state"].asString(), "stop");
}

// The parent folder is missing and is not created for the caller. Both dispatches fail to write,
// but only the first failure is logged, so a lasting problem does not fill the log.
TEST_F(DesktopAnalyticsLog, UnwritableFileIsALogLineNotACrash) {
    engine::LogCapture capture;
    DesktopAnalytics analytics((dir / "missing-folder" / "analytics.jsonl").string());
    analytics.logScreen("Home Screen");
    analytics.dispatchHits();
    analytics.logScreen("Home Screen");
    analytics.dispatchHits();
    EXPECT_TRUE(capture.contains("analytics: cannot open"));
    EXPECT_EQ(capture.lines().size(), 1u) << "said once";
}

} // namespace
