// The soak's figures: what the bot went through, the memory, a frame's cost in the first, the
// second and the last minute, and the verdict on whether the bot really played.
#pragma once

#include <string>

namespace desktop {

struct SoakFigures {
    static constexpr unsigned long long kFramesPerMinute = 3600;
    // The fewest runs per hour of game time a soak that plays may have. An hour of seeds 1 to 10
    // plays 14 to 24 runs (19 on average, 3 either way): the floor is the fewest less two of
    // those 3, and four times what a bot stuck behind a dialog plays (2).
    static constexpr double kMinRunsPerHour = 8.0;
    // The longest stretch of game time without a touch reaching the game: 30 s.
    static constexpr unsigned long long kMaxUntouchedFrames = 30 * 60;

    int minutes = 0;
    unsigned long long frames = 0;
    int runs = 0;
    int deaths = 0;
    int revivals = 0;
    int pauses = 0;
    unsigned long long tourEndFrame = 0;
    unsigned long long longestUntouchedFrames = 0;
    long peakAfterFirstMinuteKb = 0;
    long peakEndKb = 0;
    // Seconds spent in the frames of the first, the second (the first after the loading and the
    // tour) and the last minute.
    double firstMinuteSeconds = 0.0;
    double secondMinuteSeconds = 0.0;
    double lastMinuteSeconds = 0.0;

    double runsPerHour() const;
    // One line on standard output, for scripts to read.
    std::string line() const;
    // Empty when the bot played; else why the soak fails.
    std::string failure() const;
    // Adds a frame's cost to the minutes it belongs to, `frame` counted from 0 of `total`.
    void addFrameCost(unsigned long long frame, unsigned long long total, double seconds);
};

} // namespace desktop
