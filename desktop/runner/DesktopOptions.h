// The desktop runner's command line: window or headless, how many frames and how long each,
// a screenshot after the last one, the window size, the language and the writable folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace desktop {

struct DesktopOptions {
    // Off screen: no window, SDL's software renderer drawing into memory, fixed frame time.
    bool headless = false;
    // 0: until the game ends or the window closes (headless: kHeadlessFrames).
    int frames = 0;
    // Seconds per frame; 0: measured (headless: 1/60).
    float fixedDt = 0.0f;
    // A PNG of the last frame drawn.
    std::string screenshot;
    engine::Size frameSize{1136.0f, 640.0f};
    // Two letters ("vi", "en"); empty: the engine's own choice.
    std::string language;
    std::string writablePath;
    // Every frame's time and input, written to this file when the run ends; the clock then
    // runs on frame time, so that --replay repeats the run exactly.
    std::string recordPath;
    // Plays a recording's frames, frame times and input instead of live input; stops at its end.
    std::string replayPath;
    // The bot plays (AutoplayBot): fixed frame time, the clock and the bot's choices from the
    // seed; the run ends when the player is hit (headless: at the latest after
    // kAutoplayFrameLimit frames unless --frames).
    bool autoplay = false;
    uint64_t seed = 1;
    // With --autoplay: the bot plays run after run (AutoplayBot::setSoak) for this many minutes
    // of game time and reports the soak's figures; 0: one run.
    int soakMinutes = 0;
    // With --autoplay (one run): gems given to the player before the run, with which the bot
    // revives after a hit while they pay (AutoplayBot::setRevivalGems); 0: it never revives.
    int reviveGems = 0;
    // Runs a demonstration (DemoApplication) instead of the game: the engine's own scene, or
    // the one named in demoName ("enemies").
    bool demo = false;
    std::string demoName;
    // Every scene and dialog in every language, as PNGs with an index page in this folder
    // (Gallery); off screen.
    std::string galleryDir;
    // With a gallery: the screen sizes (pixels) it is taken at, each in a folder "WxH" of its
    // own, with one index page comparing them; empty: at frameSize only.
    std::vector<engine::Size> gallerySizes;
    // Keeps the recording audio backend even in a window.
    bool mute = false;
    // The frame rate and a frame's cost drawn in a corner (the director's display statistics).
    bool stats = false;
    bool help = false;

    static constexpr int kHeadlessFrames = 600;
    static constexpr int kAutoplayFrameLimit = 36000;
    static constexpr int kSoakFramesPerMinute = 3600;

    // False, with the reason in `error`, for an unknown option or a bad value.
    static bool parse(int argc, const char* const* argv, DesktopOptions& options, std::string& error);
    static const char* usage();
};

} // namespace desktop
