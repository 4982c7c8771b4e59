// Records a session's input: a backend that passes everything through to the real one and
// writes down, under the frame's number, the input each frame polls.
#pragma once

#include "engine/FixedStep.h"
#include "engine/ForwardingBackend.h"
#include "engine/InputRecording.h"

namespace engine {

class InputRecorder : public ForwardingBackend {
public:
    // Fixes the clock where it stands: the session then runs on frame time, which a replay
    // repeats. Install the recorder as the director's backend before the first scene is made.
    // What comes from outside (OutsideWorld) is written down too, from the first frame on.
    explicit InputRecorder(Backend& inner);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // One display frame of dt seconds, written down: the game's ticks in it run, the clock with them
    // (FixedStep).
    void stepFrame(float dt);
    unsigned long long getFrame() const { return _recording.frameCount; }
    const InputRecording& getRecording() const { return _recording; }
    // Written with the recording, for a replay to compare its own end with.
    void setRunState(uint64_t state) {
        _recording.runState = state;
        _recording.hasRunState = true;
    }
    void setAppState(uint64_t state) {
        _recording.appState = state;
        _recording.hasAppState = true;
    }
    // The stored values the run starts from, written with the recording.
    void setStoredValues(std::vector<InputRecording::StoredValue> values) {
        _recording.storedValues = std::move(values);
    }
    bool save(const std::string& path) const { return _recording.save(path); }

    bool createWindow(const std::string& title, const Size& frameSize) override;
    void pollInput(std::vector<InputEvent>& events) override;

private:
    FixedStep _step;
    InputRecording _recording;
};

} // namespace engine
