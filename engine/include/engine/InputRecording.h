// A session's input as text: the window size, the clock at the start, every frame's time and
// every input event under the number of the frame that polled it. With the clock fixed, a run
// is a function of these alone, so a recording replays exactly (a bug report, a regression
// test and a benchmark in one file).
//
//     vornel-input 2
//     frame-size 1136 640
//     clock 1700000000
//     stored PLAYER_CHRACTER_ID_KEY 2    optional: a stored value the run reads at its start
//     stored note                        (a key without a value: not stored)
//     0 dt 0.0166666675
//     12 began 0 852 300       frame, kind, touch id, window pixels (y down)
//     30 ended 0 852 300
//     45 key-released 6
//     60 outside http 3 200 1 %- 1700000000    what came from outside at that frame (OutsideWorld):
//                              its kind and words, each as one word ('%', white space, control
//                              bytes as %XX; an empty word as %-)
//     run-state 1f0e...        optional: the run's fingerprint after the last frame, when it ended in a run
//     app-state 9a3c...        optional: the application's (the scene, its dialog, the run) after it
//     3600 end                 the number of frames
//
// Version 1 (no outside events, no app state) still reads: a replay of it gets nothing from outside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputEvent.h"
#include "engine/OutsideWorld.h"
#include "engine/Types.h"

namespace engine {

class InputRecording {
public:
    struct Entry {
        unsigned long long frame = 0;
        InputEvent event;
    };
    // From `frame` on, frames last `frameTime` seconds.
    struct FrameTimeChange {
        unsigned long long frame = 0;
        float frameTime = 0.0f;
    };
    // A value of the player's store as the run found it at its start; a replay starts from the
    // same. Absent and empty are one: a store read from its file has no empty values.
    struct StoredValue {
        std::string key;
        bool present = false;
        std::string text;
        bool operator==(const StoredValue&) const = default;
    };

    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    Size frameSize{1136.0f, 640.0f};
    double clockStart = 0.0;
    // In frame order; the first one, at frame 0, always exists once a frame was recorded.
    std::vector<FrameTimeChange> frameTimes;
    // In frame order, and in polling order within a frame.
    std::vector<Entry> events;
    std::vector<StoredValue> storedValues;
    unsigned long long frameCount = 0;
    // What the recorded run came to, so that a replay can tell whether it went the same way.
    bool hasRunState = false;
    uint64_t runState = 0;
    bool hasAppState = false;
    uint64_t appState = 0;
    // In frame order: what reached the run from outside (replies, the host's answers).
    std::vector<TimedOutsideEvent> outside;
    // The version the text was read from (written: always the latest).
    int version = 2;

    float frameTimeAt(unsigned long long frame) const;
    void addFrameTime(unsigned long long frame, float frameTime);
    void addEvent(unsigned long long frame, const InputEvent& event);

    std::string toText() const;
    // False, with the line and what is wrong with it in `error`, for anything that is not a
    // recording; `out` is then left as it was.
    static bool fromText(const std::string& text, InputRecording& out, std::string& error);

    bool save(const std::string& path) const;
    static bool load(const std::string& path, InputRecording& out, std::string& error);
};

} // namespace engine
