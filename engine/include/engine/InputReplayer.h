// Replays a recorded session: a backend that hands each frame the input recorded for it in
// place of live input (a closed window still gets through), and a frame step that repeats the
// recorded frame times on the recorded clock.
#pragma once

#include "engine/FixedStep.h"
#include "engine/ForwardingBackend.h"
#include "engine/InputRecording.h"

namespace engine {

class InputReplayer : public ForwardingBackend {
public:
    // Fixes the clock at the recording's start. Install the replayer as the director's backend
    // before the first scene is made; its window gets the recorded frame size.
    // From then on nothing outside is asked: the recorded outside events come at their frames.
    InputReplayer(Backend& inner, InputRecording recording);
    // Back to the live outside world.
    ~InputReplayer() override;
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;

    // The next recorded frame: the game's ticks its frame time holds run, the clock with them
    // (FixedStep).
    // Does nothing once the recording is over.
    void stepFrame();
    bool isFinished() const { return _frame >= _recording.frameCount; }
    unsigned long long getFrame() const { return _frame; }
    const InputRecording& getRecording() const { return _recording; }

    bool createWindow(const std::string& title, const Size& frameSize) override;
    void pollInput(std::vector<InputEvent>& events) override;

private:
    FixedStep _step;
    InputRecording _recording;
    unsigned long long _frame = 0; // the frame being run or next to run
    std::size_t _nextEvent = 0;
    std::size_t _nextFrameTime = 0;
    float _frameTime = InputRecording::kDefaultFrameTime;
};

} // namespace engine
