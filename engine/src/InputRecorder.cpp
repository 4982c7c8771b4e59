// Pass-through backend that writes down each frame's input.
#include "engine/InputRecorder.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FixedStep.h"
#include "engine/OutsideWorld.h"

namespace engine {

// Fixes the clock and stores that same time, which InputReplayer fixes its own clock to.
InputRecorder::InputRecorder(Backend& inner) : ForwardingBackend(inner) {
    const double now = Clock::now();
    Clock::fix(now);
    _recording.clockStart = now;
    _recording.frameSize = inner.getFrameSize();
    OutsideWorld::instance().record(
        [this](const TimedOutsideEvent& event) { _recording.outside.push_back(event); });
}

InputRecorder::~InputRecorder() {
    // The callback set in the constructor holds `this`, so it has to go before _recording does.
    OutsideWorld::instance().record(nullptr);
}

bool InputRecorder::createWindow(const std::string& title, const Size& frameSize) {
    const bool created = _inner.createWindow(title, frameSize);
    _recording.frameSize = _inner.getFrameSize();
    return created;
}

void InputRecorder::pollInput(std::vector<InputEvent>& events) {
    // Events already in the list are the caller's; only those the inner backend appends are
    // recorded.
    const std::size_t first = events.size();
    _inner.pollInput(events);
    for (std::size_t i = first; i < events.size(); ++i) _recording.addEvent(_recording.frameCount, events[i]);
}

void InputRecorder::stepFrame(float dt) {
    // Input polled since the last step carries this same number, because the count goes up last.
    _recording.addFrameTime(_recording.frameCount, dt);
    _step.advance(dt);
    ++_recording.frameCount;
}

} // namespace engine
