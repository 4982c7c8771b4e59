// Hosts an engine application on the desktop the way the Android host does: chooses the
// backend (a window on SDL, or off screen when asked or when there is no display), applies
// the settings that come before launch, launches the application and drives its frames,
// keeping the lifecycle events flowing while the application is in the background.
#pragma once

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

    const DesktopOptions& options() const { return _options; }
    // True when drawing off screen (asked for, or no display).
    bool isOffscreen() const;
    engine::Backend* backend() const;

private:
    void runFrames();
    bool writeScreenshot();
    // Saves the recording, or reports how far the replay got and the run's state.
    bool finishRecordOrReplay();

    DesktopOptions _options;
    std::unique_ptr<engine::SdlBackend> _backend;
    // Between the director and the backend while recording or replaying.
    std::unique_ptr<engine::InputRecorder> _recorder;
    std::unique_ptr<engine::InputReplayer> _replayer;
    double _lastFrameTime = -1.0;
};

} // namespace desktop
