// Hosts an engine application on the desktop the way the Android host does: chooses the
// backend (a window on SDL, or off screen when asked or when there is no display), applies
// the settings that come before launch, chooses the run mode's frame driver once
// (FrameDrivers.h), launches the application and drives its frames, keeping the lifecycle
// events flowing while the application is in the background.
#pragma once

#include <chrono>
#include <memory>

#include "DesktopOptions.h"

class SimulatedServices;
namespace engine {
class Application;
class Backend;
} // namespace engine

namespace desktop {

class FrameDriver;

class DesktopLauncher {
public:
    explicit DesktopLauncher(DesktopOptions options);
    ~DesktopLauncher();
    DesktopLauncher(const DesktopLauncher&) = delete;
    DesktopLauncher& operator=(const DesktopLauncher&) = delete;

    // The writable folder, the language, the backend and the frame driver (whose input is the
    // director's from now on). False, with a log line, when no backend can draw at all or the
    // recording to replay cannot be read. A recording keeps the stored values the run starts
    // from; a replay puts them back in the store first. Headless bot runs and the gallery get
    // the simulated services (SimulatedServices) on game time.
    bool prepare();
    // Launches `app` (which creates its view through the backend) and runs the frames; then
    // saves the recording, writes the screenshot, ends the director and closes the backend.
    // The process exit code: 0, or 1 when the launch, the recording or the screenshot failed,
    // a replay did not run every recorded frame or did not end in the recorded state, or a
    // soak's bot did not really play.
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
    // True when the web service and the host's answers are simulated on game time.
    bool usesSimulatedServices() const { return _simulated != nullptr; }
    // Whether the Java host is to be started: not for a replay, which asks the host nothing.
    bool wantsJavaHost() const;
    engine::Backend* backend() const;

private:
    bool writeScreenshot();

    DesktopOptions _options;
    std::unique_ptr<engine::Backend> _backend;
    std::unique_ptr<SimulatedServices> _simulated;
    std::unique_ptr<FrameDriver> _driver;
    bool _offscreen = false;
    bool _simulateOnly = false;
    std::chrono::steady_clock::time_point _loopStart;
    long _loopFrame = 0;
    unsigned long long _framesRun = 0;
};

} // namespace desktop
