// How a run's frames are made: one driver per run mode, chosen once at start (makeFrameDriver)
// instead of being picked again every frame. Each puts its own input in front of the backend
// (the recorder, the replayer, the bot, the soak's player), advances the game by display frames
// through the fixed step, says when its run is over and reports at the end.
//
//   live        a window, frames as long as the display makes them
//   fixed step  every frame lasts --fixed-dt (headless: 1/60 s)
//   record      either of those, writing the frames, the input and the outside events down
//   replay      a recording's frames, input and outside events, and the verdict on its end
//   bot         the bot's one run, and its line
//   soak        the bot run after run through the soak's player, its line and verdict
// The gallery sets its screens up frame by frame itself (Gallery).
#pragma once

#include <chrono>
#include <memory>

#include "DesktopOptions.h"
#include "engine/FixedStep.h"

namespace engine {
class Backend;
class InputRecorder;
class InputRecording;
} // namespace engine

namespace desktop {

class FrameDriver {
public:
    virtual ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // What the director polls: this mode's input in front of the backend.
    engine::Backend& input() const { return *_input; }
    // One display frame; false once this mode's run is over (the frame is then not run).
    virtual bool step() = 0;
    // After the last frame: the mode's lines, the recording saved. False: the run failed.
    virtual bool finish();
    // A replay counts recorded frames rather than turns of the loop (the way back from the
    // background takes a turn of its own), and ends when the recording ends in the background.
    virtual bool replays() const { return false; }
    // Whether everything in each frame comes from the run itself (textures asked for in a frame
    // are then in by the next).
    bool isDeterministic() const { return _deterministic; }

protected:
    FrameDriver(const DesktopOptions& options, engine::Backend& backend);
    // With --record, a recorder in front of the input so far (before the first scene is made).
    void recordIfAsked();
    // One display frame of `dt` seconds: recorded when recording; then the ticks it holds run,
    // a fixed clock with them.
    void advance(float dt);

    const DesktopOptions& _options;
    engine::Backend& _backend;
    engine::Backend* _input;
    std::unique_ptr<engine::InputRecorder> _recorder;
    engine::FixedStep _step;
    bool _deterministic = false;
};

// The driver of the options' mode; `replay` is the recording read for --replay. A replay puts
// the recording's stored values into the store first; a recording keeps them.
std::unique_ptr<FrameDriver> makeFrameDriver(const DesktopOptions& options, engine::Backend& backend,
                                             bool offscreen, engine::InputRecording* replay);

} // namespace desktop
