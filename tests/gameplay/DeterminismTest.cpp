// Runs repeat exactly with the clock fixed: a recorded script replays to a stored fingerprint,
// and a recorded session replays to the same state, frame by frame.
#include <gmock/gmock.h>

#include <cinttypes>
#include <cstdio>
#include <functional>

#include "GameplayTestSupport.h"
#include "engine/Director.h"
#include "engine/InputRecorder.h"
#include "engine/InputReplayer.h"
#include "gameplay/RunStateHash.h"
#include "objects/Player.h"

namespace {

using engine::InputRecorder;
using engine::InputRecording;
using engine::InputReplayer;
using gameplay_test::GameplayTest;

// The fingerprint of tests/gameplay/data/golden-run.rec. It changes when the run plays out
// differently: after a deliberate change, check the replay by eye (vornel --replay FILE
// --screenshot) before taking the new value from the failure message.
constexpr uint64_t kGoldenRunHash = 0x2f1f42afd20c422a;

// Every frame's state folded into one value, so that a drift that later evens out still shows.
uint64_t combine(uint64_t running, uint64_t frame) {
    return (running ^ frame) * 0x100000001b3ull;
}

class DeterminismTest : public GameplayTest {
protected:
    // Replays the recording from a fresh run; the combined per-frame fingerprint.
    uint64_t replay(const InputRecording& recording, std::vector<uint64_t>* perFrame = nullptr) {
        InputReplayer replayer(harness.backend(), recording);
        engine::Director* director = engine::Director::getInstance();
        director->setBackend(&replayer);
        GameSence* scene = GameSence::create(_GameData{});
        director->replaceScene(scene);
        // A run that ends hands itself on to the next one: it stays readable here.
        scene->retain();
        uint64_t combined = 0;
        while (!replayer.isFinished()) {
            replayer.stepFrame();
            const uint64_t state = hashRunState(*scene);
            combined = combine(combined, state);
            if (perFrame) perFrame->push_back(state);
            if (scene->player->actionState == Player::kInAir) ++framesInAir;
            if (!scene->running) ++framesPaused;
        }
        runOver = scene->runOver;
        runEndCause = scene->getRunEndCause();
        wave = scene->wave;
        scene->release();
        director->setBackend(&harness.backend());
        return combined;
    }

    int framesInAir = 0;
    int framesPaused = 0;
    bool runOver = false;
    int32_t runEndCause = 0;
    int32_t wave = 0;
};

TEST_F(DeterminismTest, RecordedScriptReplaysToItsGoldenFingerprint) {
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(InputRecording::load(VORNEL_GAMEPLAY_TEST_DATA "golden-run.rec", recording, error)) << error;
    ASSERT_EQ(recording.frameCount, 3000u);

    const uint64_t first = replay(recording);
    // For comparing builds (scripts/cross-test compares the value each architecture gives).
    char fingerprint[17];
    std::snprintf(fingerprint, sizeof fingerprint, "%016" PRIx64, first);
    RecordProperty("fingerprint", fingerprint);
    // The script reached the game: it jumped, fired and paused (the pause dialog takes half a
    // second to rise out before play resumes), cleared every bullet that came back and shot its
    // way through the first boss waves into the fourth, where the recording ends.
    EXPECT_GT(framesInAir, 300);
    EXPECT_EQ(framesPaused, 130);
    EXPECT_EQ(wave, 4);
    EXPECT_FALSE(runOver);
    EXPECT_EQ(runEndCause, 0);
    const int shots = shotsFired();
    EXPECT_GT(shots, 60);
    EXPECT_EQ(replay(recording), first) << "the same input played twice went differently";
    EXPECT_EQ(shotsFired(), 2 * shots);
    EXPECT_EQ(first, kGoldenRunHash) << "the run now plays out differently; its fingerprint is 0x" << std::hex
                                     << first;
}

TEST_F(DeterminismTest, RecordedSessionReplaysFrameByFrame) {
    // A session driven through the recorder, with input arriving as a backend delivers it.
    InputRecorder recorder(harness.backend());
    engine::Director* director = engine::Director::getInstance();
    director->setBackend(&recorder);
    GameSence* scene = GameSence::create(_GameData{});
    director->replaceScene(scene);
    scene->retain(); // past the end of the run, when the back key hands it on
    auto& window = harness.backend();
    auto at = [&](float x, float y) { return harness.view()->convertDesignPointToFrame({x, y}); };
    std::vector<uint64_t> recorded;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 10) window.inject(engine::TouchBeganInput{0, at(900, 450)});
        if (frame == 40) window.inject(engine::TouchBeganInput{1, at(300, 450)});
        if (frame == 44) window.inject(engine::TouchEndedInput{1, at(300, 450)});
        if (frame == 200) window.inject(engine::TouchMovedInput{0, at(200, 450)});
        if (frame == 300) window.inject(engine::TouchEndedInput{0, at(200, 450)});
        if (frame == 350) window.inject(engine::KeyReleasedInput{engine::EventKeyboard::KeyCode::KEY_BACK});
        if (frame == 380) window.inject(engine::KeyReleasedInput{engine::EventKeyboard::KeyCode::KEY_BACK});
        recorder.stepFrame(frame < 400 ? 1.0f / 60.0f : 1.0f / 45.0f);
        recorded.push_back(hashRunState(*scene));
    }
    director->setBackend(&harness.backend());
    scene->release();
    ASSERT_GT(shotsFired(), 10);

    // Through the text form, as a file would carry it.
    InputRecording reread;
    std::string error;
    ASSERT_TRUE(InputRecording::fromText(recorder.getRecording().toText(), reread, error)) << error;
    EXPECT_EQ(reread.events.size(), 7u);
    std::vector<uint64_t> replayed;
    replay(reread, &replayed);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (std::size_t frame = 0; frame < recorded.size(); ++frame)
        ASSERT_EQ(replayed[frame], recorded[frame]) << "first difference at frame " << frame;
}

} // namespace
