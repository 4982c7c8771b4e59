/*
 * Runs the SDL backend without sound hardware by choosing SDL's audio driver through the
 * environment. The driver has to be named before the backend opens its device, which happens at
 * first use, so the tests create the driver guard ahead of the backend. One test plays through the
 * dummy driver, one feeds in a broken file, and one names a driver that does not exist to reach
 * the silent fallback.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "WavFile.h"
#include "engine/Log.h"
#include "engine/base/TempDir.h"
#include "sdl/SdlAudioBackend.h"

namespace {

using engine::SdlAudioBackend;

// SDL reads the driver name when its audio subsystem starts, i.e. at the backend's first use.
struct AudioDriver {
    // The final 1 overwrites a value already set. Declared before the backend, the guard is
    // destroyed after it, so the variable stays in place for the backend's whole life.
    explicit AudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioBackend, PlaysEffectsAndMusicOnTheDummyDevice) {
    AudioDriver driver("dummy");
    testing_support::TempDir dir;
    std::string tone = dir.path() + "tone.wav";
    // Long enough that the one-shot effect is still running when it is checked below; with a very
    // short tone it could end by itself first.
    testing_support::writeToneWav(tone, 0.5);

    SdlAudioBackend backend;
    EXPECT_FALSE(backend.isDeviceOpen()) << "the device opens lazily";
    ASSERT_TRUE(backend.preloadEffect(tone));
    ASSERT_TRUE(backend.isDeviceOpen());

    unsigned looping = backend.playEffect(tone, true, 1.0f, -0.5f, 0.8f);
    unsigned once = backend.playEffect(tone, false, 1.0f, 0.5f, 1.0f);
    ASSERT_NE(looping, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(looping, once);
    EXPECT_TRUE(backend.isEffectPlaying(looping));
    // A paused effect reports as not playing but keeps its id, so resuming brings the same one
    // back.
    backend.pauseAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(looping));
    backend.resumeAllEffects();
    EXPECT_TRUE(backend.isEffectPlaying(looping));
    // Stopping by id must leave the other effect alone, although both play the same file.
    backend.stopEffect(looping);
    EXPECT_FALSE(backend.isEffectPlaying(looping));
    EXPECT_TRUE(backend.isEffectPlaying(once));
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(once));

    ASSERT_TRUE(backend.playMusic(tone, true));
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.pauseMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.resumeMusic();
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopMusic(true);
    EXPECT_FALSE(backend.isMusicPlaying());
}

TEST(SdlAudioBackend, UnreadableSoundPlaysNothing) {
    AudioDriver driver("dummy");
    testing_support::TempDir dir;
    // Begins like a WAV file but has no usable chunks, so the file is found and decoding is what
    // fails. Effects report this with id 0, music with false, and the log names the file.
    dir.write("broken.wav", "RIFF....WAVEnot really");
    SdlAudioBackend backend;
    engine::LogCapture log;
    EXPECT_EQ(backend.playEffect(dir.path() + "broken.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_FALSE(backend.playMusic(dir.path() + "broken.wav", false));
    EXPECT_TRUE(log.contains("broken.wav"));
}

TEST(SdlAudioBackend, WithoutADeviceFallsBackToTheNullBackend) {
    AudioDriver driver("no-such-driver");
    testing_support::TempDir dir;
    std::string tone = dir.path() + "tone.wav";
    testing_support::writeToneWav(tone, 0.1);
    SdlAudioBackend backend;
    engine::LogCapture log;
    // Opening reports the failure, yet the calls after it behave as if sound were playing: ids are
    // non-zero and the music state is kept. Game code therefore needs no separate path for a
    // machine without audio.
    EXPECT_FALSE(backend.open());
    EXPECT_TRUE(log.contains("sound is off"));
    unsigned id = backend.playEffect(tone, true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(backend.playMusic(tone, true));
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(id));
}

} // namespace
