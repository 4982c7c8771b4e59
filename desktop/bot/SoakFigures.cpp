// The soak's line and verdict.
#include "bot/SoakFigures.h"

#include <cstdio>

namespace desktop {

double SoakFigures::runsPerHour() const {
    // Without frames there is no time to divide by, so the rate is 0.
    if (frames == 0) return 0.0;
    // Time is counted in frames: 10 runs in 108000 frames give 10 * 60 * 3600 / 108000 = 20 per
    // hour.
    return static_cast<double>(runs) * 60.0 * static_cast<double>(kFramesPerMinute) /
           static_cast<double>(frames);
}

std::string SoakFigures::line() const {
    const double minute = static_cast<double>(kFramesPerMinute);
    char text[640];
    // Each minute's summed seconds become microseconds per frame: 7.2 s over 3600 frames prints as
    // 2000.000.
    std::snprintf(text, sizeof text,
                  "soak minutes=%d frames=%llu runs=%d deaths=%d revivals=%d pauses=%d tour_end_frame=%llu "
                  "runs_per_hour=%.1f longest_untouched_s=%.2f "
                  "peak_rss_kb_after_first_minute=%ld peak_rss_kb_end=%ld "
                  "frame_us_first_minute=%.3f frame_us_second_minute=%.3f frame_us_last_minute=%.3f",
                  minutes, frames, runs, deaths, revivals, pauses, tourEndFrame, runsPerHour(),
                  static_cast<double>(longestUntouchedFrames) / 60.0, peakAfterFirstMinuteKb, peakEndKb,
                  firstMinuteSeconds / minute * 1e6, secondMinuteSeconds / minute * 1e6,
                  lastMinuteSeconds / minute * 1e6);
    return text;
}

std::string SoakFigures::failure() const {
    char text[200];
    // Checked before the rate, so it is the one reported when both fail; exactly 1800 frames
    // already fails.
    if (longestUntouchedFrames >= kMaxUntouchedFrames) {
        std::snprintf(text, sizeof text,
                      "%.1f s of game time went by with no touch of the bot reaching the game",
                      static_cast<double>(longestUntouchedFrames) / 60.0);
        return text;
    }
    // Exactly 8.0 passes; a soak of no frames has rate 0 and fails here.
    if (runsPerHour() < kMinRunsPerHour) {
        std::snprintf(text, sizeof text, "the bot played %.1f runs per hour of game time, fewer than %.0f",
                      runsPerHour(), kMinRunsPerHour);
        return text;
    }
    return "";
}

void SoakFigures::addFrameCost(unsigned long long frame, unsigned long long total, double seconds) {
    if (frame < kFramesPerMinute)
        firstMinuteSeconds += seconds;
    else if (frame < 2 * kFramesPerMinute)
        secondMinuteSeconds += seconds;
    // Not an else, since a short soak's minutes overlap: of 5400 frames, frame 2000 counts in both
    // the first and the last. Adding on the left keeps the unsigned arithmetic from wrapping when
    // total is under a minute.
    if (frame + kFramesPerMinute >= total) lastMinuteSeconds += seconds;
}

} // namespace desktop
