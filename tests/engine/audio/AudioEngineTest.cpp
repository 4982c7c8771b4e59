/*
 * Drives the audio engine against a backend that records calls instead of making sound, so the
 * tests can read which calls arrive, in what order and with what values. Names pass through the
 * file lookup first, which is why the fixture builds a small resource tree and points the shared
 * lookup at it. The engine and the lookup are both process-wide singletons: the fixture installs a
 * new backend before each test, then destroys the engine and restores the lookup settings
 * afterwards.
 */
#include <gtest/gtest.h>

#include "WavFile.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/base/TempDir.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;
using engine::AudioNullBackend;

// An audio engine over a fresh null backend, with "Sound/" under a temporary resource root.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = engine::FileUtils::getInstance();
        // The lookup settings outlive the test, so they are saved before being changed and put
        // back in TearDown.
        _root = files->getDefaultResourceRootPath();
        _paths = files->getSearchPaths();
        std::filesystem::create_directories(_dir.path() + "res/Sound");
        testing_support::writeToneWav(_dir.path() + "res/Sound/fire-effect.wav", 0.05);
        testing_support::writeToneWav(_dir.path() + "res/Sound/bg.mp3", 0.05); // the name is what counts here
        files->setDefaultResourceRootPath(_dir.path() + "res");
        // A relative entry, taken from the resource root, so the tests can use bare file names.
        files->setSearchPaths({"Sound"});
        auto backend = std::make_unique<AudioNullBackend>();
        // The pointer is taken before ownership moves to the engine. It serves for looking at the
        // record and is not used once the engine is destroyed.
        _backend = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        // Drops whatever installing the backend may have recorded, so index 0 is the test's own
        // first call.
        _backend->clearCalls();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(_root);
        engine::FileUtils::getInstance()->setSearchPaths(_paths);
    }
    std::string soundPath(const char* name) const { return _dir.path() + "res/Sound/" + name; }

    testing_support::TempDir _dir;
    AudioNullBackend* _backend = nullptr;
    std::string _root;
    std::vector<std::string> _paths;
};

TEST_F(AudioEngineTest, CallsReachTheBackendWithResolvedPaths) {
    auto* audio = AudioEngine::getInstance();
    audio->preloadEffect("bg.mp3");
    audio->playBackgroundMusic("bg.mp3", true);
    unsigned id = audio->playEffect("fire-effect.wav", false, 1.0f, 0.0f, 1.0f);
    // Sent as pan -3 and gain 2, recorded as -1 and 1. The pitch of 1.5 passes unchanged.
    audio->playEffect("fire-effect.wav", true, 1.5f, -3.0f, 2.0f); // pan and gain are clamped
    audio->stopAllEffects();
    audio->stopBackgroundMusic(false);

    // Entries follow call order, and the count of six also rules out extra calls made on the side.
    // The id in the record has to be the one the caller received, since that is the caller's
    // handle on the effect.
    std::vector<AudioCall> calls = _backend->calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].name, "preloadEffect");
    EXPECT_EQ(calls[0].path, soundPath("bg.mp3"));
    EXPECT_EQ(calls[1].name, "playMusic");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].name, "playEffect");
    EXPECT_EQ(calls[2].path, soundPath("fire-effect.wav"));
    EXPECT_EQ(calls[2].id, id);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(calls[3].loop);
    EXPECT_FLOAT_EQ(calls[3].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[3].pan, -1.0f);
    EXPECT_FLOAT_EQ(calls[3].gain, 1.0f);
    EXPECT_EQ(calls[4].name, "stopAllEffects");
    EXPECT_EQ(calls[5].name, "stopMusic");
    EXPECT_FALSE(calls[5].releaseData);
}

// Paused music counts as not playing, so this query alone cannot tell a pause from a stop; the
// resume in between shows that the music was still there.
TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    auto* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("bg.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->setBackgroundMusicVolume(0.0f);
    // Volumes are held to the range up to 1: 7 is stored as 1, while 0 is a valid setting and
    // stays.
    audio->setEffectsVolume(7.0f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
}

TEST_F(AudioEngineTest, MissingSoundIsReportedAndPlaysNothing) {
    std::vector<std::string> reported;
    // The handler is static and captures a local by reference, so it has to be removed before the
    // test returns. Strict mode is static as well and would carry over into later tests.
    engine::FileUtils::setMissingResourceHandler(
        [&](const std::string& kind, const std::string& name) { reported.push_back(kind + ":" + name); });
    engine::FileUtils::setStrictResources(true);
    engine::LogCapture log;

    // An id of 0 means that nothing was started.
    EXPECT_EQ(AudioEngine::getInstance()->playEffect("jump.wav"), 0u);
    AudioEngine::getInstance()->playBackgroundMusic("theme.mp3", true);
    AudioEngine::getInstance()->preloadEffect(nullptr);

    engine::FileUtils::setStrictResources(false);
    engine::FileUtils::setMissingResourceHandler(nullptr);
    // One report per failed call, in call order. The null name comes through as an empty one,
    // hence the bare "sound:".
    EXPECT_EQ(reported, (std::vector<std::string>{"sound:jump.wav", "sound:theme.mp3", "sound:"}));
    EXPECT_TRUE(log.contains("jump.wav"));
    // The lookup fails before the backend is reached, so not even an attempt is recorded.
    EXPECT_TRUE(_backend->calls().empty());
}

TEST_F(AudioEngineTest, TheRecordOfALongGameKeepsItsLatestCallsOnly) {
    auto* audio = AudioEngine::getInstance();
    // Far more calls than are kept, and not a multiple of the limit, so the record has to be
    // trimmed repeatedly and ends partway between two trims.
    const std::size_t played = 5 * AudioNullBackend::kKeptCalls + 3;
    for (std::size_t i = 0; i < played; ++i) audio->playEffect("fire-effect.wav");
    audio->stopAllEffects();
    const std::vector<AudioCall> calls = _backend->calls();
    EXPECT_GE(calls.size(), AudioNullBackend::kKeptCalls);
    EXPECT_LE(calls.size(), 2 * AudioNullBackend::kKeptCalls);
    EXPECT_EQ(calls.back().name, "stopAllEffects");
    // The effects' ids count on: the kept ones are the last played, in order.
    EXPECT_EQ(calls[calls.size() - 2].id, played);
    // The record holds size - 1 effects and the closing stop. Consecutive ids then run from the
    // front one to `played`: if 10 entries were kept after 20 effects, they would be 12 to 20, and
    // 12 + 10 - 2 = 20.
    EXPECT_EQ(calls.front().id + calls.size() - 2, played);
}

} // namespace
