// The desktop host: backend choice, launch, the frame loop and the closing screenshot.
#include "DesktopLauncher.h"

#include <SDL.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/View.h"
#include "sdl/SdlBackend.h"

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
    if (director->getBackend() == _backend.get()) director->setBackend(nullptr);
}

bool DesktopLauncher::isOffscreen() const {
    return _backend && _backend->getMode() == engine::SdlBackend::Mode::Offscreen;
}

engine::Backend* DesktopLauncher::backend() const {
    return _backend.get();
}

bool DesktopLauncher::prepare() {
    if (!_options.writablePath.empty())
        engine::FileUtils::getInstance()->setWritablePath(_options.writablePath);
    if (!_options.language.empty()) engine::Application::setCurrentLanguageCode(_options.language);
    bool offscreen = _options.headless;
    if (!offscreen && !displayAvailable()) {
        engine::debugLog("vornel: drawing off screen instead of in a window");
        offscreen = true;
    }
    if (offscreen) {
        if (_options.frames == 0) _options.frames = DesktopOptions::kHeadlessFrames;
        if (_options.fixedDt <= 0.0f) _options.fixedDt = 1.0f / 60.0f;
    }
    _backend = std::make_unique<engine::SdlBackend>(offscreen ? engine::SdlBackend::Mode::Offscreen
                                                              : engine::SdlBackend::Mode::Window);
    _backend->setDefaultFrameSize(_options.frameSize);
    engine::Director::getInstance()->setBackend(_backend.get());
    return true;
}

int DesktopLauncher::run(engine::Application& app) {
    if (!_backend && !prepare()) return 1;
    engine::Director* director = engine::Director::getInstance();
    if (!app.applicationDidFinishLaunching()) {
        engine::debugLog("vornel: the application did not launch");
        return 1;
    }
    if (!director->getOpenGLView()) {
        engine::debugLog("vornel: the application made no view; nothing to run");
        return 1;
    }
    runFrames();
    const bool shotOk = writeScreenshot();
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
    return shotOk ? 0 : 1;
}

void DesktopLauncher::runFrames() {
    engine::Director* director = engine::Director::getInstance();
    const bool fixed = _options.fixedDt > 0.0f;
    for (long frame = 0; !director->isEnded() && (_options.frames == 0 || frame < _options.frames); ++frame) {
        engine::View* view = director->getOpenGLView();
        if (view && view->isEnded()) director->end();
        const double start = _backend->getTime();
        if (!director->isAnimating()) {
            // In the background the director does nothing, so the host keeps the window's
            // events flowing: the way back to the foreground is one of them.
            std::vector<engine::InputEvent> events;
            _backend->pollInput(events);
            for (const engine::InputEvent& event : events) director->handleInput(event);
        } else if (fixed) {
            director->mainLoop(_options.fixedDt);
        } else {
            director->mainLoop();
        }
        if (!isOffscreen()) {
            const double spent = _backend->getTime() - start;
            const double interval = director->getAnimationInterval();
            if (spent < interval) _backend->sleepFor(interval - spent);
        }
    }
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
