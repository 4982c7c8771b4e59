// Records a session's input: a backend that passes everything through to the real one and
// writes down, under the frame's number, the input each frame polls.
#pragma once

#include "engine/Backend.h"
#include "gameplay/InputRecording.h"

class InputRecorder : public engine::Backend {
public:
    // Fixes the clock where it stands: the session then runs on frame time, which a replay
    // repeats. Install the recorder as the director's backend before the first scene is made.
    explicit InputRecorder(engine::Backend& inner);

    // One frame of dt seconds: the clock advances by dt, then the director runs the frame.
    void stepFrame(float dt);
    unsigned long long getFrame() const { return _recording.frameCount; }
    const InputRecording& getRecording() const { return _recording; }
    // Written with the recording, for a replay to compare its own end with.
    void setRunState(uint64_t state) {
        _recording.runState = state;
        _recording.hasRunState = true;
    }
    bool save(const std::string& path) const { return _recording.save(path); }

    const char* getName() const override { return _inner.getName(); }
    bool createWindow(const std::string& title, const engine::Size& frameSize) override;
    engine::Size getFrameSize() const override { return _inner.getFrameSize(); }
    void pollInput(std::vector<engine::InputEvent>& events) override;
    engine::Renderer& beginFrame(const engine::View& view) override { return _inner.beginFrame(view); }
    void endFrame() override { _inner.endFrame(); }
    bool captureFrame(engine::Image& image) override { return _inner.captureFrame(image); }
    double getTime() const override { return _inner.getTime(); }
    void sleepFor(double seconds) override { _inner.sleepFor(seconds); }
    void quit() override { _inner.quit(); }

private:
    engine::Backend& _inner;
    InputRecording _recording;
};
