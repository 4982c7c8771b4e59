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

#include "bot/AutoplayBot.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/InputRecorder.h"
#include "engine/InputReplayer.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/View.h"
#include "gameplay/GameSence.h"
#include "gameplay/RunStateHash.h"
#include "gameplay/RunStoredValues.h"
#include "headless/HeadlessBackend.h"
#include "sdl/SdlAudioBackend.h"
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

// The process's peak resident size in kB (VmHWM); 0 where /proc cannot tell.
long peakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    long kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

} // namespace

DesktopLauncher::DesktopLauncher(DesktopOptions options) : _options(std::move(options)) {}

DesktopLauncher::~DesktopLauncher() {
    engine::Director* director = engine::Director::getInstance();
    engine::Backend* current = director->getBackend();
    if (current == _backend.get() || current == _recorder.get() || current == _replayer.get() ||
        current == _bot.get())
        director->setBackend(nullptr);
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
    // The bot, the recorder and the replayer fix the clock, before the first scene reads it.
    engine::Backend* input = _backend.get();
    if (_options.autoplay) {
        // The bot's frames all last the same, in a window too; a recording writes its touches down.
        _bot = std::make_unique<AutoplayBot>(*_backend, _options.seed);
        _bot->setSoak(_options.soakMinutes > 0);
        _bot->setRevivalGems(_options.reviveGems);
        _options.fixedDt = AutoplayBot::kFrameTime;
        input = _bot.get();
    }
    // What the run reads from the store decides as much as the input does.
    if (!_options.recordPath.empty()) {
        _recorder = std::make_unique<engine::InputRecorder>(*input);
        _recorder->setStoredValues(captureRunStoredValues());
        input = _recorder.get();
    } else if (!_options.replayPath.empty()) {
        applyRunStoredValues(recording.storedValues);
        _replayer = std::make_unique<engine::InputReplayer>(*_backend, std::move(recording));
        input = _replayer.get();
    }
    engine::Director::getInstance()->setBackend(input);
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
    _loopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _loopStart).count();
    if (_offscreen && _framesRun > 0) {
        // Off screen nothing waits for the wall clock: say how fast the frames went by.
        const double perSecond = static_cast<double>(_framesRun) / std::max(_loopSeconds, 1e-9);
        engine::debugLog("vornel: %llu frames in %.3f s (%.0fx real time at 60 Hz%s)", _framesRun,
                         _loopSeconds, perSecond / 60.0, _simulateOnly ? ", not drawn" : "");
    }
    if (_bot && _options.soakMinutes > 0)
        reportSoak();
    else if (_bot)
        reportAutoplay();
    const bool recordOk = finishRecordOrReplay();
    const bool shotOk = writeScreenshot();
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
    return shotOk && recordOk ? 0 : 1;
}

bool DesktopLauncher::frame() {
    engine::Director* director = engine::Director::getInstance();
    const bool fixed = _options.fixedDt > 0.0f;
    // After the player is hit, a person at the window still sees the fall for a moment.
    const unsigned long long afterRunOver = isOffscreen() ? 0 : 90;
    if (director->isEnded() || (_options.frames != 0 && _loopFrame >= _options.frames)) return false;
    // A replay counts the recorded frames it ran, not loop turns: the way back from the
    // background takes a turn of its own.
    if (!_replayer || director->isAnimating()) ++_loopFrame;
    engine::View* view = director->getOpenGLView();
    if (view && view->isEnded()) director->end();
    const double start = _backend->getTime();
    const auto frameStart = std::chrono::steady_clock::now();
    if (!director->isAnimating()) {
        // In the background the director does nothing, so the host keeps the window's
        // events flowing: the way back to the foreground is one of them.
        std::vector<engine::InputEvent> events;
        director->getBackend()->pollInput(events);
        for (const engine::InputEvent& event : events) director->handleInput(event);
        if (_replayer && !director->isAnimating()) {
            // Everything recorded for this frame has been delivered: nothing brings it back.
            engine::debugLog("vornel: the recording ends in the background");
            return false;
        }
    } else if (_bot && _options.soakMinutes == 0 && _runOverFrame > 0 &&
               _bot->getFrame() >= _runOverFrame + afterRunOver) {
        return false;
    } else if (_recorder) {
        // Frame time, measured or fixed: the clock follows it, and the recording keeps it.
        float dt = _options.fixedDt;
        if (!fixed) {
            const double now = _backend->getTime();
            dt = _lastFrameTime < 0.0 ? director->getAnimationInterval()
                                      : static_cast<float>(std::clamp(now - _lastFrameTime, 0.0, 0.25));
            _lastFrameTime = now;
        }
        _recorder->stepFrame(dt);
    } else if (_replayer) {
        if (_replayer->isFinished()) return false;
        _replayer->stepFrame();
    } else if (_bot) {
        _bot->stepFrame();
    } else if (fixed) {
        director->mainLoop(_options.fixedDt);
    } else {
        director->mainLoop();
    }
    if (_bot && _runOverFrame == 0) {
        auto* run = dynamic_cast<GameSence*>(director->getRunningScene());
        // A hit the bot revives from is not the run's end.
        if (run && run->runOver && !_bot->revives(*run)) _runOverFrame = _bot->getFrame();
    }
    // Textures asked for in a frame are in by the next: a recorded run, its replay and a
    // fixed-time run then see the loading scene finish on the same frame every time.
    if (fixed || _recorder || _replayer) engine::TextureCache::getInstance()->waitForAsyncLoads();
    if (_options.soakMinutes > 0) {
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        const auto minute = static_cast<unsigned long long>(DesktopOptions::kSoakFramesPerMinute);
        const auto total = static_cast<unsigned long long>(_options.frames);
        if (_framesRun < minute)
            _firstMinuteSeconds += spent;
        else if (_framesRun < 2 * minute)
            _secondMinuteSeconds += spent;
        if (_framesRun + minute >= total) _lastMinuteSeconds += spent;
        if (_framesRun + 1 == minute) _peakAfterFirstMinuteKb = peakResidentKb();
    }
    if (!isOffscreen()) {
        const double spent = _backend->getTime() - start;
        const double interval = director->getAnimationInterval();
        if (spent < interval) _backend->sleepFor(interval - spent);
    }
    ++_framesRun;
    return true;
}

void DesktopLauncher::reportAutoplay() const {
    auto* run = dynamic_cast<GameSence*>(engine::Director::getInstance()->getRunningScene());
    const char* cause = "none";
    if (run && run->runOver) _bot->noteKiller(*run);
    // A hit the bot revived from is not how the run ended.
    if (run && _runOverFrame > 0) {
        switch (run->getRunEndCause()) {
        case GameSence::kEndedByBullet:
            cause = "bullet";
            break;
        case GameSence::kEndedByEnemy:
            cause = "enemy";
            break;
        case GameSence::kEndedByProjectile:
            cause = "projectile";
            break;
        default:
            break;
        }
    }
    // The run's length up to the hit, not the moment shown after it nor the splash and the menu
    // before it.
    const unsigned long long end = _runOverFrame > 0 ? _runOverFrame : _bot->getFrame();
    const unsigned long long start = _bot->getRunStartFrame();
    const unsigned long long frames = start > 0 && end >= start ? end - start : 0;
    std::printf(
        "autoplay seed=%llu frames=%llu seconds=%.2f end=%s cause=%s score=%d wave=%d jumps=%d shots=%d "
        "state=%016llx killer=%s killer_x=%.0f revivals=%d revive_gems=%d\n",
        static_cast<unsigned long long>(_options.seed), frames,
        static_cast<double>(frames) * AutoplayBot::kFrameTime, _runOverFrame > 0 ? "over" : "limit", cause,
        run ? run->score.getNumber() : 0, run ? run->wave : 0, _bot->getJumps(), _bot->getShots(),
        static_cast<unsigned long long>(run ? hashRunState(*run) : 0),
        _runOverFrame > 0 && !_bot->getKiller().empty() ? _bot->getKiller().c_str() : "none",
        static_cast<double>(_bot->getKillerX()), _bot->getRevivals(), _bot->getRevivalGems());
    std::fflush(stdout);
}

void DesktopLauncher::reportSoak() const {
    const double minute = DesktopOptions::kSoakFramesPerMinute;
    const long peakEnd = peakResidentKb();
    std::printf("soak minutes=%d frames=%llu runs=%d deaths=%d revivals=%d pauses=%d tour_end_frame=%llu "
                "peak_rss_kb_after_first_minute=%ld peak_rss_kb_end=%ld "
                "frame_us_first_minute=%.3f frame_us_second_minute=%.3f frame_us_last_minute=%.3f\n",
                _options.soakMinutes, _framesRun, _bot->getRuns(), _bot->getDeaths(), _bot->getRevivals(),
                _bot->getPauses(), _bot->getTourEndFrame(), _peakAfterFirstMinuteKb, peakEnd,
                _firstMinuteSeconds / minute * 1e6, _secondMinuteSeconds / minute * 1e6,
                _lastMinuteSeconds / minute * 1e6);
    std::fflush(stdout);
}

bool DesktopLauncher::finishRecordOrReplay() {
    // The game's fingerprint: a replay that ends in the recorded one went the same way.
    auto* run = dynamic_cast<GameSence*>(engine::Director::getInstance()->getRunningScene());
    const unsigned long long state = run ? hashRunState(*run) : 0;
    if (_recorder) {
        if (run) _recorder->setRunState(state);
        if (!_recorder->save(_options.recordPath)) {
            engine::debugLog("vornel: the recording could not be written to %s", _options.recordPath.c_str());
            return false;
        }
        engine::debugLog("vornel: recorded %llu frames to %s", _recorder->getFrame(),
                         _options.recordPath.c_str());
    }
    if (_replayer) {
        const engine::InputRecording& recording = _replayer->getRecording();
        engine::debugLog("vornel: replayed %llu of %llu frames of %s", _replayer->getFrame(),
                         recording.frameCount, _options.replayPath.c_str());
        if (run) engine::debugLog("vornel: run state %016llx", state);
        if (!_replayer->isFinished()) {
            engine::debugLog("vornel: the replay stopped before the end of the recording");
            return false;
        }
        if (run && recording.hasRunState) {
            if (state != recording.runState) {
                engine::debugLog("vornel: the replay went another way: the recording ended in state %016llx",
                                 static_cast<unsigned long long>(recording.runState));
                return false;
            }
            engine::debugLog("vornel: the replay ended in the recorded state");
        }
    }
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
