// The desktop host: backend choice, launch, the frame loop and the closing screenshot.
#include "DesktopLauncher.h"

#include "DesktopControls.h"
#include "ScreenLog.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameDrivers.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/InputRecording.h"
#include "engine/Log.h"
#include "engine/View.h"
#include "headless/HeadlessBackend.h"
#include "sdl/SdlAudioBackend.h"
#include "sdl/SdlBackend.h"
#include "services/SimulatedServices.h"

namespace desktop {

namespace {

// Whether SDL can reach a display at all; the window itself opens later, at launch.
bool displayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::debugLog("vornel: no display (%s)", SDL_GetError());
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

} // namespace

DesktopLauncher::DesktopLauncher(DesktopOptions options) : _options(std::move(options)) {}

DesktopLauncher::~DesktopLauncher() {
    engine::Director* director = engine::Director::getInstance();
    _driver.reset();
    if (director->getBackend() == _backend.get()) director->setBackend(nullptr);
}

bool DesktopLauncher::wantsJavaHost() const {
    return _options.replayPath.empty() && _options.galleryDir.empty();
}

engine::Backend* DesktopLauncher::backend() const {
    return _backend.get();
}

bool DesktopLauncher::prepare() {
    if (!_options.writablePath.empty())
        engine::FileUtils::getInstance()->setWritablePath(_options.writablePath);
    if (!_options.language.empty()) engine::Application::setCurrentLanguageCode(_options.language);
    engine::InputRecording recording;
    if (!_options.replayPath.empty()) {
        std::string error;
        if (!engine::InputRecording::load(_options.replayPath, recording, error)) {
            engine::debugLog("vornel: cannot replay %s: %s", _options.replayPath.c_str(), error.c_str());
            return false;
        }
        // Touches were recorded in window pixels: they only land where they did at that size.
        _options.frameSize = recording.frameSize;
        if (_options.frames == 0 || static_cast<unsigned long long>(_options.frames) > recording.frameCount)
            _options.frames = static_cast<int>(recording.frameCount);
    }
    bool offscreen = _options.headless;
    if (!offscreen && !displayAvailable()) {
        engine::debugLog("vornel: drawing off screen instead of in a window");
        offscreen = true;
    }
    if (_options.soakMinutes > 0 && _options.frames == 0)
        _options.frames = _options.soakMinutes * DesktopOptions::kSoakFramesPerMinute;
    if (offscreen) {
        if (_options.frames == 0)
            _options.frames =
                _options.autoplay ? DesktopOptions::kAutoplayFrameLimit : DesktopOptions::kHeadlessFrames;
        if (_options.fixedDt <= 0.0f) _options.fixedDt = 1.0f / 60.0f;
    }
    // Sound only for a person at a window; off screen (tests, replays) the recording backend stays.
    if (!offscreen && !_options.mute)
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SdlAudioBackend>());
    _offscreen = offscreen;
    // Frames nobody looks at are not drawn: the run is the same, the scene tree is only visited.
    _simulateOnly = offscreen && _options.screenshot.empty() && _options.galleryDir.empty();
    if (_simulateOnly) {
        _backend = std::make_unique<engine::HeadlessBackend>();
    } else {
        auto sdl = std::make_unique<engine::SdlBackend>(offscreen ? engine::SdlBackend::Mode::Offscreen
                                                                  : engine::SdlBackend::Mode::Window);
        sdl->setDefaultFrameSize(_options.frameSize);
        // Keys and pads make touches before the recorder sees them: a replay needs neither.
        DesktopControls::install(*sdl);
        _backend = std::move(sdl);
    }
    // The outside world of a headless bot or of the gallery is simulated on game time: a seed
    // plays one run whatever answers on the network.
    if ((_options.autoplay && offscreen) || !_options.galleryDir.empty()) {
        _simulated = std::make_unique<SimulatedServices>(_options.seed, !_options.galleryDir.empty());
        _simulated->install();
    }
    // The bot, the recorder and the replayer fix the clock, before the first scene reads it.
    if (_options.autoplay) _options.fixedDt = 1.0f / 60.0f;
    _driver =
        makeFrameDriver(_options, *_backend, offscreen, _options.replayPath.empty() ? nullptr : &recording);
    engine::Director::getInstance()->setBackend(&_driver->input());
    return true;
}

int DesktopLauncher::run(engine::Application& app) {
    if (!launch(app)) return 1;
    while (frame()) {
    }
    return finish();
}

bool DesktopLauncher::launch(engine::Application& app) {
    if (!_backend && !prepare()) return false;
    engine::Director* director = engine::Director::getInstance();
    if (!app.applicationDidFinishLaunching()) {
        engine::debugLog("vornel: the application did not launch");
        return false;
    }
    if (!director->getOpenGLView()) {
        engine::debugLog("vornel: the application made no view; nothing to run");
        return false;
    }
    if (_options.stats) director->setDisplayStats(true);
    if (!_offscreen) ScreenLog::start();
    _loopStart = std::chrono::steady_clock::now();
    _loopFrame = 0;
    _framesRun = 0;
    return true;
}

int DesktopLauncher::finish() {
    engine::Director* director = engine::Director::getInstance();
    const double loopSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _loopStart).count();
    if (_offscreen && _framesRun > 0) {
        // Off screen nothing waits for the wall clock: say how fast the frames went by.
        const double perSecond = static_cast<double>(_framesRun) / std::max(loopSeconds, 1e-9);
        engine::debugLog("vornel: %llu frames in %.3f s (%.0fx real time at 60 Hz%s)", _framesRun,
                         loopSeconds, perSecond / 60.0, _simulateOnly ? ", not drawn" : "");
    }
    const bool driverOk = _driver->finish();
    const bool shotOk = writeScreenshot();
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
    return shotOk && driverOk ? 0 : 1;
}

bool DesktopLauncher::frame() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isEnded() || (_options.frames != 0 && _loopFrame >= _options.frames)) return false;
    // A replay counts the recorded frames it ran, not loop turns: the way back from the
    // background takes a turn of its own.
    if (!_driver->replays() || director->isAnimating()) ++_loopFrame;
    engine::View* view = director->getOpenGLView();
    if (view && view->isEnded()) director->end();
    const double start = _backend->getTime();
    if (!director->isAnimating()) {
        // In the background the director does nothing, so the host keeps the window's
        // events flowing: the way back to the foreground is one of them.
        std::vector<engine::InputEvent> events;
        director->getBackend()->pollInput(events);
        for (const engine::InputEvent& event : events) director->handleInput(event);
        if (_driver->replays() && !director->isAnimating()) {
            // Everything recorded for this frame has been delivered: nothing brings it back.
            engine::debugLog("vornel: the recording ends in the background");
            return false;
        }
    } else if (!_driver->step()) {
        return false;
    }
    if (!isOffscreen()) {
        const double spent = _backend->getTime() - start;
        const double interval = director->getAnimationInterval();
        if (spent < interval) _backend->sleepFor(interval - spent);
    }
    ++_framesRun;
    return true;
}

bool DesktopLauncher::writeScreenshot() {
    if (_options.screenshot.empty()) return true;
    engine::Image image;
    if (!_backend->captureFrame(image)) {
        engine::debugLog("vornel: no frame to write to %s", _options.screenshot.c_str());
        return false;
    }
    if (!image.saveToFile(_options.screenshot)) {
        engine::debugLog("vornel: %s could not be written", _options.screenshot.c_str());
        return false;
    }
    engine::debugLog("vornel: screenshot %s (%dx%d)", _options.screenshot.c_str(), image.getWidth(),
                     image.getHeight());
    return true;
}

} // namespace desktop
