// Pass-through backend that writes down each frame's input.
#include "gameplay/InputRecorder.h"

#include "engine/Clock.h"
#include "engine/Director.h"

// Keeps a session repeatable by fixing the clock at its current reading and moving it on by each
// stepped frame's dt, while events and frame times are filed under one frame count.
InputRecorder::InputRecorder(engine::Backend& inner) : ForwardingBackend(inner) {
    const double now = engine::Clock::now();
    engine::Clock::fix(now);
    _recording.clockStart = now;
    _recording.frameSize = inner.getFrameSize();
}

bool InputRecorder::createWindow(const std::string& title, const engine::Size& frameSize) {
    const bool created = _inner.createWindow(title, frameSize);
    _recording.frameSize = _inner.getFrameSize();
    return created;
}

void InputRecorder::pollInput(std::vector<engine::InputEvent>& events) {
    // The caller's vector may already hold events; only those this poll appends are recorded.
    const std::size_t first = events.size();
    _inner.pollInput(events);
    for (std::size_t i = first; i < events.size(); ++i) _recording.addEvent(_recording.frameCount, events[i]);
}

void InputRecorder::stepFrame(float dt) {
    _recording.addFrameTime(_recording.frameCount, dt);
    engine::Clock::advance(dt);
    engine::Director::getInstance()->mainLoop(dt);
    // Counted after the loop has run, so input polled during a frame carries that frame's own
    // number.
    ++_recording.frameCount;
}
