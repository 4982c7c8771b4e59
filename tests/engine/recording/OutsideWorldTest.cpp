// The boundary to the outside world: what it records, and what a replay delivers when.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/OutsideWorld.h"

namespace {

using namespace engine;

// One frame as the director runs it: the frame begins, then the main-thread queue is drained.
void runFrame() {
    // The first call after a reset is frame 0, so something posted after that call is delivered in
    // frame 1.
    OutsideWorld::instance().beginFrame();
    MainThreadQueue::instance().drain();
}

// The outside world and the queue are single instances shared by all tests, so state is cleared on
// both sides of each test.
class OutsideWorldTest : public testing::Test {
protected:
    void SetUp() override {
        // Tasks left by an earlier test run here, before the reset and before the handler exists,
        // so they cannot add to delivered.
        MainThreadQueue::instance().drain();
        OutsideWorld::instance().reset();
        OutsideWorld::instance().setHandler("test", [this](const OutsideEvent& event) {
            delivered.push_back(std::to_string(OutsideWorld::instance().frame()) + ":" + event.words.at(0));
        });
    }
    void TearDown() override {
        // The handler captures this and must go before the fixture is destroyed.
        OutsideWorld::instance().setHandler("test", nullptr);
        OutsideWorld::instance().reset();
    }
    std::vector<std::string> delivered;
};

TEST_F(OutsideWorldTest, ARecordingKeepsEachEventUnderTheFrameThatDeliveredItAndAReplayRepeatsIt) {
    std::vector<TimedOutsideEvent> recorded;
    OutsideWorld::instance().record([&](const TimedOutsideEvent& event) { recorded.push_back(event); });
    runFrame();
    OutsideWorld::instance().post({"test", {"reply"}}); // arrives between frames 0 and 1
    runFrame();
    EXPECT_EQ(OutsideWorld::instance().ask(
                  "ready?", [] { return std::string("yes"); }, "no"),
              "yes");
    OutsideWorld::instance().postAfter(3, {"test", {"stand-in"}}); // frame 1 + 3
    // Runs frames 2 to 5, one past the frame where the delayed event is due.
    for (int i = 0; i < 4; ++i) runFrame();
    EXPECT_THAT(delivered, testing::ElementsAre("1:reply", "4:stand-in"));
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0], (TimedOutsideEvent{1, {"test", {"reply"}}}));
    EXPECT_EQ(recorded[1], (TimedOutsideEvent{1, {"answer", {"ready?", "yes"}}}));
    EXPECT_EQ(recorded[2], (TimedOutsideEvent{4, {"test", {"stand-in"}}}));

    delivered.clear();
    // Frame numbers start again from 0, so the same "1:" and "4:" are expected without a reset.
    OutsideWorld::instance().replay(recorded);
    // Nothing live gets in during a replay, and nobody is asked.
    OutsideWorld::instance().post({"test", {"live"}});
    bool asked = false;
    for (int i = 0; i < 6; ++i) {
        // Frame 1 has not begun yet, but its recorded answer is already given: the replay does not
        // hold answers back until their frame.
        if (i == 1) {
            const std::string answer = OutsideWorld::instance().ask(
                "ready?", [&] { return asked = true, std::string("no"); }, "?");
            EXPECT_EQ(answer, "yes");
        }
        runFrame();
    }
    EXPECT_FALSE(asked);
    // The only recorded answer is used up, so the fallback is returned and the null callback is
    // not called.
    EXPECT_EQ(OutsideWorld::instance().ask("ready?", nullptr, "fallback"), "fallback") << "answers run out";
    EXPECT_THAT(delivered, testing::ElementsAre("1:reply", "4:stand-in"));
    EXPECT_EQ(OutsideWorld::instance().undeliveredCount(), 0u);
}

// Both completions are posted after frame 0. The one for b.png runs in the next frame, 1, while
// a.png waits for frame 3, so they run in the opposite order to their posting.
TEST_F(OutsideWorldTest, AReplayHoldsALocalCompletionUntilItsRecordedFrame) {
    OutsideWorld::instance().replay({{3, {"texture", {"a.png"}}}});
    std::vector<unsigned long long> appliedAt;
    auto apply = [&] { appliedAt.push_back(OutsideWorld::instance().frame()); };
    runFrame();
    OutsideWorld::instance().post({"texture", {"a.png"}}, apply); // early: held
    OutsideWorld::instance().post({"texture", {"b.png"}}, apply); // never recorded: as it comes
    for (int i = 0; i < 4; ++i) runFrame();
    EXPECT_THAT(appliedAt, testing::ElementsAre(1u, 3u));
}

} // namespace
