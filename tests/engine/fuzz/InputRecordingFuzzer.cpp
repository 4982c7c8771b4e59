// Fuzz target for the input-recording reader. A recording it accepts must write out and read
// back to the same text, frame times, events and stored values, so that a saved replay
// replays the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputRecording recording;
    recording.frameCount = 12345;
    std::string error;
    if (!engine::InputRecording::fromText(text, recording, error)) {
        if (recording.frameCount != 12345 || error.empty()) __builtin_trap(); // left as it was
        return 0;
    }
    if (recording.frameTimes.empty() || recording.frameTimes.front().frame != 0) __builtin_trap();
    for (const engine::InputRecording::Entry& entry : recording.events)
        if (entry.frame >= recording.frameCount) __builtin_trap();

    const std::string written = recording.toText();
    engine::InputRecording again;
    if (!engine::InputRecording::fromText(written, again, error)) __builtin_trap();
    if (again.toText() != written || again.events.size() != recording.events.size() ||
        again.frameCount != recording.frameCount || again.runState != recording.runState ||
        again.storedValues != recording.storedValues)
        __builtin_trap();
    for (std::size_t i = 0; i < recording.events.size(); ++i)
        if (again.events[i].frame != recording.events[i].frame ||
            again.events[i].event.index() != recording.events[i].event.index())
            __builtin_trap();
    for (unsigned long long frame = 0; frame <= recording.frameCount && frame < 4096; ++frame)
        if (again.frameTimeAt(frame) != recording.frameTimeAt(frame)) __builtin_trap();
    return 0;
}
