// `vornel --replay` on crafted recordings: every recorded frame is run, across a stay in the
// background too, the final state is checked, and the stored values come from the recording.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "persistence/DataEncrypt.h"
#include "persistence/StoreTestSupport.h"

namespace {

struct Outcome {
    int status = -1;
    std::string log;
};

class ReplayRun : public testing::Test {
protected:
    Outcome vornel(const std::string& writable, const std::string& args) {
        const std::string command = std::string(VORNEL_RUNNER_ENV " " VORNEL_RUNNER) +
                                    " --headless --writable " + writable + " " + args + " 2>&1";
        Outcome run;
        std::FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.log.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    Outcome replay(const std::string& writable, const std::string& text) {
        const std::string path = dir.path() + "session.rec";
        std::ofstream(path) << text;
        return vornel(writable, "--replay " + path);
    }

    static std::string stateOf(const Outcome& run) {
        std::smatch found;
        return std::regex_search(run.log, found, std::regex("run state ([0-9a-f]{16})")) ? found[1].str()
                                                                                         : "";
    }

    std::string folder(const std::string& name) {
        const std::string path = dir.path() + name;
        std::filesystem::create_directories(path);
        return path;
    }

    TempDir dir;
};

const std::string kHead = "vornel-input 1\nframe-size 1136 640\nclock 1700000000\n0 dt 0.0166666675\n";
// The game starts on the splash (3 s) and the home menu: Play is pressed at frame 190 (the
// button's centre, in window pixels) and the run is on from kRun on.
const std::string kToTheRun = "190 began 0 768 290\n192 ended 0 768 290\n";
constexpr int kRun = 200;
// A recorded line `frames` after the run began.
std::string inRun(int frames, const std::string& rest) {
    return std::to_string(kRun + frames) + " " + rest + "\n";
}

TEST_F(ReplayRun, EveryFrameIsReplayedAcrossAFocusLossAndTheStateIsChecked) {
    const std::string events = "5 focus-lost\n6 focus-gained\n" + kToTheRun + inRun(20, "began 0 900 300") +
                               inRun(24, "ended 0 900 300");
    const std::string end = inRun(60, "end");
    const std::string writable = folder("w");
    const Outcome wrong = replay(writable, kHead + events + "run-state 0123456789abcdef\n" + end);
    EXPECT_THAT(wrong.log, testing::HasSubstr("replayed 260 of 260 frames"));
    EXPECT_THAT(wrong.log, testing::HasSubstr("went another way"));
    EXPECT_EQ(wrong.status, 1);

    const std::string state = stateOf(wrong);
    ASSERT_FALSE(state.empty()) << wrong.log;
    const Outcome right = replay(writable, kHead + events + "run-state " + state + "\n" + end);
    EXPECT_THAT(right.log, testing::HasSubstr("ended in the recorded state"));
    EXPECT_EQ(right.status, 0) << right.log;

    // A recording that ends in the background cannot run its last frames: a failure.
    const Outcome stuck = replay(writable, kHead + "5 focus-lost\n" + end);
    EXPECT_THAT(stuck.log, testing::HasSubstr("replayed 6 of 260 frames"));
    EXPECT_EQ(stuck.status, 1);
}

TEST_F(ReplayRun, TheRecordingHoldsTheStoredValuesTheRunStartsFrom) {
    // A store whose player chose character 2: its picture sets the hit box and the bullets' start.
    const std::string chosen = folder("chosen");
    DataEncrypt store;
    store.createNewData();
    store.setIntegerForKey("PLAYER_CHRACTER_ID_KEY", 2);
    ASSERT_TRUE(store.saveToFile(chosen + "/UserData.g9d"));

    const Outcome recorded = vornel(chosen, "--frames 10 --record " + dir.path() + "recorded.rec");
    ASSERT_EQ(recorded.status, 0) << recorded.log;
    std::ifstream in(dir.path() + "recorded.rec");
    const std::string recording{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_THAT(recording, testing::HasSubstr("\nstored PLAYER_CHRACTER_ID_KEY 2\n"));

    // Replayed against the chosen store and against a fresh one, the same run draws the same
    // last frame; without the stored value the fresh store's character 0 is drawn instead.
    const std::string fire = kToTheRun + inRun(10, "began 0 900 300") + inRun(40, "ended 0 900 300");
    const std::string session = kHead + "stored PLAYER_CHRACTER_ID_KEY 2\n" + fire;
    auto lastFrame = [&](const std::string& writable, const std::string& text, const std::string& name) {
        const std::string shot = dir.path() + name + ".png";
        const std::string path = dir.path() + name + ".rec";
        std::ofstream(path) << text;
        const Outcome outcome = vornel(writable, "--replay " + path + " --screenshot " + shot);
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        return readBytes(shot);
    };
    const std::string end = inRun(60, "end");
    const auto expected = lastFrame(chosen, session + end, "chosen");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lastFrame(folder("fresh"), session + end, "fresh"), expected);
    EXPECT_NE(lastFrame(folder("plain"), kHead + fire + end, "plain"), expected);
}

} // namespace
