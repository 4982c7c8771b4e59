// The text form of a recorded session: every entry survives a round trip, and anything damaged
// is refused with the line at fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/InputRecording.h"

namespace {

using namespace engine;

// Comparing texts alone would miss an entry that toText leaves out, as it would be absent on both
// sides, so the fields are also checked one by one.
TEST(InputRecordingTest, EveryEntrySurvivesTheTextForm) {
    InputRecording recording;
    recording.frameSize = {1920.0f, 1080.0f};
    // Sixteen significant digits, compared exactly further down. A writer using the usual
    // six-digit stream precision would lose the fraction and the last digits of the seconds.
    recording.clockStart = 1700000123.456789;
    recording.addFrameTime(0, 1.0f / 60.0f);
    recording.addEvent(0, TouchBeganInput{3, {0.1f, 1079.9f}});
    recording.addEvent(0, TouchMovedInput{3, {12.5f, 7.25f}});
    recording.addFrameTime(5, 1.0f / 60.0f); // unchanged: not written again
    recording.addFrameTime(7, 0.0213f);
    recording.addEvent(7, TouchEndedInput{3, {1.0f / 3.0f, 2.0f}});
    recording.addEvent(8, TouchCancelledInput{4, {5.0f, 6.0f}});
    recording.addEvent(9, KeyPressedInput{EventKeyboard::KeyCode::KEY_BACK});
    recording.addEvent(9, KeyReleasedInput{EventKeyboard::KeyCode::KEY_BACK});
    recording.addEvent(10, FocusLostInput{});
    recording.addEvent(11, FocusGainedInput{});
    recording.addEvent(12, QuitInput{});
    // The last events sit at frame 12 and frames count from 0, so 13 is the smallest count that
    // the reader accepts for them.
    recording.frameCount = 13;
    recording.hasRunState = true;
    // The top bit is set and the sixteen hex digits all differ, so reading through a signed 64-bit
    // number, or dropping or swapping a digit, would show.
    recording.runState = 0xfedcba9876543210ull;
    // Words on a line are split at spaces and percent starts an escape, so the last value holds
    // both, with a tab, a line break, a control byte and bytes above 0x7f. Any of them written raw
    // could break the line or read back as something else.
    recording.storedValues = {{"PLAYER_CHRACTER_ID_KEY", true, "2"},
                              {"note", false, ""},
                              {"account", true, "a b\tc%d\r\n\x7f \xc4\x90"}};
    // Replies carry any bytes, empty words included.
    recording.outside = {{0, {"answer", {"isVideoExist", "1"}}},
                         {7, {"http", {"3", "500", "0", "", std::string("{\"a\": 1}\0\n%-\xff", 12)}}},
                         {12, {"host", {"video", "EVENT_REWARD_WATCH_VIDEO", "1"}}}};
    recording.hasAppState = true;
    recording.appState = 0x0123456789abcdefull;

    InputRecording back;
    std::string error;
    ASSERT_TRUE(InputRecording::fromText(recording.toText(), back, error)) << error;
    EXPECT_EQ(back.toText(), recording.toText());
    EXPECT_EQ(back.clockStart, recording.clockStart);
    EXPECT_EQ(back.frameSize.width, 1920.0f);
    // Three calls leave two entries, at frames 0 and 7, because frame 5 repeated the time in
    // force. Frame 6 has no entry and takes the one from frame 0.
    ASSERT_EQ(back.frameTimes.size(), 2u);
    EXPECT_EQ(back.frameTimeAt(6), 1.0f / 60.0f);
    EXPECT_EQ(back.frameTimeAt(7), 0.0213f);
    // Stops the test on a mismatch, since the index and back() below need the events to be there.
    // Frame times are kept in their own list, so index 2 is the third addEvent call, the ended
    // touch.
    ASSERT_EQ(back.events.size(), recording.events.size());
    const auto* ended = std::get_if<TouchEndedInput>(&back.events[2].event);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(back.events[2].frame, 7u);
    EXPECT_EQ(ended->location.x, 1.0f / 3.0f) << "floats are written to read back exactly";
    EXPECT_TRUE(std::holds_alternative<QuitInput>(back.events.back().event));
    EXPECT_TRUE(back.hasRunState);
    EXPECT_EQ(back.runState, 0xfedcba9876543210ull);
    EXPECT_EQ(back.storedValues, recording.storedValues);
    EXPECT_EQ(back.outside, recording.outside);
    EXPECT_TRUE(back.hasAppState);
    EXPECT_EQ(back.appState, recording.appState);
}

TEST(InputRecordingTest, AVersionOneRecordingStillReadsWithNothingFromOutside) {
    InputRecording back;
    std::string error;
    ASSERT_TRUE(InputRecording::fromText(
        "vornel-input 1\nframe-size 1136 640\nclock 5\n3 began 0 1 2\nrun-state 00000000000000ff\n9 end\n",
        back, error))
        << error;
    // The version read from the text is kept as it was, while toText writes 2 whatever it holds.
    EXPECT_EQ(back.version, 1);
    EXPECT_TRUE(back.outside.empty());
    EXPECT_FALSE(back.hasAppState);
    EXPECT_EQ(back.runState, 0xffu);
    EXPECT_THAT(back.toText(), testing::StartsWith("vornel-input 2\n")) << "written again in the latest form";
}

TEST(InputRecordingTest, DamagedRecordingsAreRefusedWithTheLineAtFault) {
    const std::string head = "vornel-input 1\nframe-size 1136 640\nclock 1700000000\n";
    const std::string head2 = "vornel-input 2\nframe-size 1136 640\nclock 1700000000\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // Each case has one fault, several of them right at a limit. "9 end" means frames 0 to 8, so
    // input or an outside event at frame 9 comes too late. A frame time of 0 is refused, and so is
    // one of 3. A number must fill its whole word, which rules out "10junk". An escape needs two
    // hex digits after the percent sign. A stored value may not contain a zero byte, raw or
    // escaped, though the words of an outside event may.
    const Case cases[] = {
        {"", "empty"},
        {"hello\n", "line 1: not an input recording"},
        {"vornel-input 3\n", "line 1: unknown version 3 (this build reads versions 1 to 2)"},
        {"vornel-input 0\n", "line 1: unknown version 0"},
        // Outside events and the application's state came with version 2.
        {head + "4 outside http 1\n9 end\n", "line 4: unknown entry \"outside\""},
        {head2 + "4 outside\n9 end\n", "line 4: an outside event without a kind"},
        {head2 + "4 outside http a%zz\n9 end\n", "line 4: bad outside event"},
        {head2 + "4 outside http a%4\n9 end\n", "line 4: bad outside event"},
        {head2 + "4 outside %-\n9 end\n", "line 4: bad outside event"},
        {head2 + "9 outside http\n9 end\n", "an outside event after the last frame"},
        {head2 + "app-state zz\n9 end\n", "line 4: bad app state"},
        {"vornel-input 1\nframe-size 0 640\n", "line 2: bad frame size"},
        {"vornel-input 1\nframe-size 1136 nan\n", "line 2: bad frame size"},
        {"vornel-input 1\nframe-size 1136 640\n5 end\n", "line 3: the frame size or the clock"},
        {head + "0 began 0 10 10\n", "no end line"},
        {head + "4 began 0 10\n9 end\n", "line 4: bad touch"},
        {head + "4 began x 10 10\n9 end\n", "line 4: bad touch"},
        {head + "4 began 0 10 10junk\n9 end\n", "line 4: bad touch"},
        {head + "4 wiggle 0 10 10\n9 end\n", "line 4: unknown entry \"wiggle\""},
        {head + "4 dt 0\n9 end\n", "line 4: bad frame time"},
        {head + "4 dt 3\n9 end\n", "line 4: bad frame time"},
        {head + "4 key-released 999\n9 end\n", "line 4: bad key code"},
        {head + "5 quit\n4 quit\n9 end\n", "line 5: frames out of order"},
        {head + "9 quit\n9 end\n", "input after the last frame"},
        {head + "-1 quit\n9 end\n", "line 4: expected a frame number"},
        {head + "99999999999999 end\n", "line 4: frame number out of range"},
        {head + "9 end\n10 quit\n", "line 5: text after the end line"},
        {head + "run-state 12xz\n9 end\n", "line 4: bad run state"},
        {head + "run-state 1ffffffffffffffff\n9 end\n", "line 4: bad run state"},
        {head + "stored\n9 end\n", "line 4: bad stored value"},
        {head + "stored key one two\n9 end\n", "line 4: bad stored value"},
        {head + "stored key 1%4\n9 end\n", "line 4: bad stored value"},
        {head + "stored key %zz\n9 end\n", "line 4: bad stored value"},
        {head + "stored key a%00\n9 end\n", "line 4: bad stored value"},
        {head + std::string("stored key a\0b\n9 end\n", 21), "line 4: bad stored value"},
        {head + "stored key a\x01\x7f\n9 end\n", "line 4: bad stored value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputRecording out;
        // A mark that none of the texts contains. The case with text after the end line fails only
        // once "9 end" has been read, so a reader that filled the target as it went would leave 9
        // here.
        out.frameCount = 77;
        std::string error;
        EXPECT_FALSE(InputRecording::fromText(c.text, out, error));
        // Matched as a part of the message, so a case can give just its beginning, or leave out
        // the line number.
        EXPECT_THAT(error, testing::HasSubstr(c.error));
        EXPECT_EQ(out.frameCount, 77u) << "a refused text leaves the target alone";
    }
}

TEST(InputRecordingTest, FrameTimesReadTheSameOnceWrittenAgain) {
    // A time that changes nothing is not kept as a change: the default set again later, or a
    // frame's time set back to the one before it.
    const struct {
        const char* times;
        // Frame 2800 lies after the latest change, at 2700, and before the end at 3000, so it
        // shows the time left in force. In the last case frame 1 goes to 0.1 and back, and 0.02
        // still holds from frame 0.
        float at2800;
    } cases[] = {
        {"2700 dt 0.0166666675\n", InputRecording::kDefaultFrameTime},
        {"2700 dt 0.02\n", 0.02f},
        {"0 dt 0.02\n1 dt 0.1\n1 dt 0.02\n", 0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        InputRecording first, again;
        std::string error;
        ASSERT_TRUE(InputRecording::fromText(std::string("vornel-input 1\nframe-size 800 600\nclock 5\n") +
                                                 c.times + "3000 end\n",
                                             first, error))
            << error;
        ASSERT_TRUE(InputRecording::fromText(first.toText(), again, error)) << error;
        EXPECT_EQ(again.toText(), first.toText());
        // Catches a redundant entry that the reader keeps but the writer drops, which equal texts
        // would not show.
        EXPECT_EQ(first.frameTimes.size(), again.frameTimes.size());
        EXPECT_EQ(again.frameTimeAt(2800), c.at2800);
    }
}

// The version line need not be the first line of the text, as comments and blank lines may come
// before it. Extra spaces before, between and after the words are ignored too.
TEST(InputRecordingTest, CommentsBlankLinesAndCarriageReturnsAreAllowed) {
    InputRecording out;
    std::string error;
    ASSERT_TRUE(InputRecording::fromText("# a session\r\n\r\nvornel-input 1\r\nframe-size 800 600\r\n"
                                         "clock 5\r\n  3   began 1 2 3  \r\n# done\r\n4 end\r\n",
                                         out, error))
        << error;
    // The count is the number on the end line, so the touch at frame 3 falls in the last frame.
    EXPECT_EQ(out.frameCount, 4u);
    ASSERT_EQ(out.events.size(), 1u);
    // With no dt line the default holds from frame 0 on.
    EXPECT_EQ(out.frameTimeAt(0), InputRecording::kDefaultFrameTime);
}

TEST(InputRecordingTest, MissingFileIsAnError) {
    InputRecording out;
    std::string error;
    // The directory does not exist either, so opening fails before there is any text to parse.
    EXPECT_FALSE(InputRecording::load("/nonexistent/session.rec", out, error));
    EXPECT_THAT(error, testing::HasSubstr("cannot open"));
}

} // namespace
