// Backend that feeds a recording's input back frame by frame.
#include "engine/InputReplayer.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FixedStep.h"
#include "engine/Log.h"
#include "engine/OutsideWorld.h"

namespace engine {

InputReplayer::InputReplayer(Backend& inner, InputRecording recording)
    : ForwardingBackend(inner), _recording(std::move(recording)) {
    Clock::fix(_recording.clockStart);
    OutsideWorld::instance().replay(_recording.outside);
}

InputReplayer::~InputReplayer() {
    OutsideWorld::instance().reset();
}

bool InputReplayer::createWindow(const std::string& title, const Size& frameSize) {
    // Touches are recorded in window pixels: only the recorded size puts them where they were.
    const Size& recorded = _recording.frameSize;
    if (frameSize.width != 0 && (frameSize.width != recorded.width || frameSize.height != recorded.height))
        debugLog("replay: window %gx%g instead of %gx%g, the size it was recorded at", recorded.width,
                 recorded.height, frameSize.width, frameSize.height);
    return _inner.createWindow(title, recorded);
}

void InputReplayer::pollInput(std::vector<InputEvent>& events) {
    // Live input would make the run go another way; only closing the window gets through.
    std::vector<InputEvent> live;
    _inner.pollInput(live);
    for (const InputEvent& event : live)
        if (std::holds_alternative<QuitInput>(event)) events.push_back(event);
    while (_nextEvent < _recording.events.size() && _recording.events[_nextEvent].frame <= _frame)
        events.push_back(_recording.events[_nextEvent++].event);
}

void InputReplayer::stepFrame() {
    if (isFinished()) return;
    // Walked along rather than looked up: a recording made at a varying rate changes every frame.
    const auto& times = _recording.frameTimes;
    while (_nextFrameTime < times.size() && times[_nextFrameTime].frame <= _frame)
        _frameTime = times[_nextFrameTime++].frameTime;
    const float dt = _frameTime;
    _step.advance(dt);
    ++_frame;
}

} // namespace engine
