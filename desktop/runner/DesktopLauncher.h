// Hosts an engine application on the desktop the way the Android host does: chooses the
// backend (a window on SDL, or off screen when asked or when there is no display), applies
// the settings that come before launch, launches the application and drives its frames,
// keeping the lifecycle events flowing while the application is in the background.
#pragma once

#include <chrono>
#include <memory>

#include "DesktopOptions.h"

namespace engine {
class Application;
class Backend;
class InputRecorder;
class InputReplayer;
class SdlBackend;
} // namespace engine

namespace desktop {

class AutoplayBot;

class DesktopLauncher {
public:
    explicit DesktopLauncher(DesktopOptions options);
    ~DesktopLauncher();
    DesktopLauncher(const DesktopLauncher&) = delete;
    DesktopLauncher& operator=(const DesktopLauncher&) = delete;

    // The writable folder, the language and the backend (the director's from now on), with
    // the recorder or the replayer in front of it. False, with a log line, when no backend can
    // draw at all or the recording to replay cannot be read. A recording keeps the stored values
    // the run starts from; a replay puts them back in the store first.
    bool prepare();
    // Launches `app` (which creates its view through the backend) and runs the frames; then
    // saves the recording, writes the screenshot, ends the director and closes the backend.
    // The process exit code: 0, or 1 when the launch, the recording or the screenshot failed
    // or a replay did not run every recorded frame or did not end in the recorded state.
    int run(engine::Application& app);
    // run() in steps, for a host that owns the loop (a Java main thread): launch() is false,
    // with a log line, when there is nothing to run; frame() runs one turn of the loop and is
    // false once the run is over; finish() does what run() does after the frames.
    bool launch(engine::Application& app);
    bool frame();
    int finish();

    const DesktopOptions& options() const { return _options; }
    // True when drawing off screen (asked for, or no display), or not drawing at all.
    bool isOffscreen() const { return _offscreen; }
    // True when nothing is drawn: off screen with no screenshot or gallery to write (the frames are only
    // simulated, on the headless backend).
    bool isSimulateOnly() const { return _simulateOnly; }
    engine::Backend* backend() const;

private:
    bool writeScreenshot();
    // Saves the recording, or reports how far the replay got and the run's state.
    bool finishRecordOrReplay();
    // The bot's run: one line on standard output for scripts to read.
    void reportAutoplay() const;
    // The soak's figures, one line on standard output.
    void reportSoak() const;

    DesktopOptions _options;
    std::unique_ptr<engine::Backend> _backend;
    bool _offscreen = false;
    bool _simulateOnly = false;
    // Between the director and the backend while recording or replaying.
    std::unique_ptr<engine::InputRecorder> _recorder;
    std::unique_ptr<engine::InputReplayer> _replayer;
    std::unique_ptr<AutoplayBot> _bot;
    // The bot's run ended (the player was hit) at this frame; 0: not yet.
    unsigned long long _runOverFrame = 0;
    std::chrono::steady_clock::time_point _loopStart;
    long _loopFrame = 0;
    double _loopSeconds = 0.0;
    unsigned long long _framesRun = 0;
    double _lastFrameTime = -1.0;
    // The soak's measures: seconds spent in the frames of the first and the last minute, and the
    // peak resident size (kB) once the first minute is over.
    double _firstMinuteSeconds = 0.0;
    double _secondMinuteSeconds = 0.0; // the first after the loading and the tour
    double _lastMinuteSeconds = 0.0;
    long _peakAfterFirstMinuteKb = 0;
};

} // namespace desktop
