// The run modes' frame drivers.
#include "FrameDrivers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppState.h"
#include "bot/AutoplayBot.h"
#include "bot/SoakFigures.h"
#include "bot/SoakPlayer.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/InputRecorder.h"
#include "engine/InputReplayer.h"
#include "engine/Log.h"
#include "engine/OutsideWorld.h"
#include "engine/TextureCache.h"
#include "gameplay/GameSence.h"
#include "gameplay/RunStateHash.h"
#include "gameplay/RunStoredValues.h"

namespace desktop {

namespace {

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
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

// A window at the display's rate, or off screen at a fixed frame time; recorded with --record.
class PlainDriver : public FrameDriver {
public:
    PlainDriver(const DesktopOptions& options, engine::Backend& backend) : FrameDriver(options, backend) {
        _deterministic = options.fixedDt > 0.0f || !options.recordPath.empty();
        recordIfAsked();
    }
    bool step() override {
        float dt = _options.fixedDt;
        if (dt <= 0.0f) {
            // Measured: the time since the last frame (the first lasts the animation interval).
            const double now = _backend.getTime();
            dt = _lastFrameTime < 0.0 ? engine::Director::getInstance()->getAnimationInterval()
                                      : static_cast<float>(std::clamp(now - _lastFrameTime, 0.0,
                                                                      engine::FixedStep::kMaxFrameTime));
            _lastFrameTime = now;
        }
        advance(dt);
        return true;
    }

private:
    double _lastFrameTime = -1.0;
};

class ReplayDriver : public FrameDriver {
public:
    ReplayDriver(const DesktopOptions& options, engine::Backend& backend, engine::InputRecording recording)
        : FrameDriver(options, backend) {
        _deterministic = true;
        applyRunStoredValues(recording.storedValues);
        _replayer = std::make_unique<engine::InputReplayer>(backend, std::move(recording));
        _input = _replayer.get();
    }
    ~ReplayDriver() override {
        if (engine::Director::getInstance()->getBackend() == _replayer.get())
            engine::Director::getInstance()->setBackend(nullptr);
    }
    bool replays() const override { return true; }
    bool step() override {
        if (_replayer->isFinished()) return false;
        _replayer->stepFrame();
        engine::TextureCache::getInstance()->waitForAsyncLoads();
        return true;
    }
    bool finish() override {
        const engine::InputRecording& recording = _replayer->getRecording();
        engine::debugLog("vornel: replayed %llu of %llu frames of %s", _replayer->getFrame(),
                         recording.frameCount, _options.replayPath.c_str());
        engine::Scene* running = runningScene();
        const std::string state = describeAppState(running);
        engine::debugLog("vornel: ending in %s", state.c_str());
        if (const std::size_t left = engine::OutsideWorld::instance().undeliveredCount())
            engine::debugLog("vornel: %zu recorded outside events were not asked for", left);
        if (!_replayer->isFinished()) {
            engine::debugLog("vornel: the replay stopped before the end of the recording");
            return false;
        }
        // Whatever scene it ends in: the application's state when recorded with it, else the
        // run's (a recording that ended in a run must end in one again).
        auto* run = dynamic_cast<GameSence*>(running);
        if (run)
            engine::debugLog("vornel: run state %016llx",
                             static_cast<unsigned long long>(hashRunState(*run)));
        if (recording.hasAppState) {
            if (hashAppState(running) != recording.appState) {
                engine::debugLog(
                    "vornel: the replay went another way: the recording ended in app state %016llx, "
                    "this replay in %016llx",
                    static_cast<unsigned long long>(recording.appState),
                    static_cast<unsigned long long>(hashAppState(running)));
                return false;
            }
        } else if (recording.hasRunState) {
            const uint64_t runState = run ? hashRunState(*run) : 0;
            if (!run || runState != recording.runState) {
                engine::debugLog(
                    "vornel: the replay went another way: the recording ended in run state %016llx, "
                    "this replay %s%016llx",
                    static_cast<unsigned long long>(recording.runState), run ? "in " : "outside a run, ",
                    static_cast<unsigned long long>(runState));
                return false;
            }
        }
        if (recording.hasAppState || recording.hasRunState)
            engine::debugLog("vornel: the replay ended in the recorded state");
        return true;
    }

private:
    std::unique_ptr<engine::InputReplayer> _replayer;
};

// The bot's one run: it ends when the player is hit (a person at the window still sees the fall
// for a moment) or when the frames run out.
class BotDriver : public FrameDriver {
public:
    BotDriver(const DesktopOptions& options, engine::Backend& backend, bool offscreen)
        : FrameDriver(options, backend), _bot(backend, options.seed), _afterRunOver(offscreen ? 0 : 90) {
        _bot.setRevivalGems(options.reviveGems);
        _deterministic = true;
        _input = &_bot;
        recordIfAsked();
    }
    ~BotDriver() override {
        if (engine::Director::getInstance()->getBackend() == &_bot)
            engine::Director::getInstance()->setBackend(nullptr);
    }
    bool step() override {
        if (_runOverFrame > 0 && _bot.getFrame() >= _runOverFrame + _afterRunOver) return false;
        advance(AutoplayBot::kFrameTime);
        if (_runOverFrame == 0) {
            auto* run = dynamic_cast<GameSence*>(runningScene());
            // A hit the bot revives from is not the run's end.
            if (run && run->runOver && !_bot.revives(*run)) _runOverFrame = _bot.getFrame();
        }
        return true;
    }
    bool finish() override {
        report();
        return FrameDriver::finish();
    }

private:
    void report() {
        auto* run = dynamic_cast<GameSence*>(runningScene());
        const char* cause = "none";
        if (run && run->runOver) _bot.noteKiller(*run);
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
        // The run's length up to the hit, not the moment shown after it nor the splash and the
        // menu before it.
        const unsigned long long end = _runOverFrame > 0 ? _runOverFrame : _bot.getFrame();
        const unsigned long long start = _bot.getRunStartFrame();
        const unsigned long long frames = start > 0 && end >= start ? end - start : 0;
        std::printf("autoplay seed=%llu frames=%llu seconds=%.2f end=%s cause=%s score=%d wave=%d jumps=%d "
                    "shots=%d state=%016llx killer=%s killer_x=%.0f revivals=%d revive_gems=%d\n",
                    static_cast<unsigned long long>(_options.seed), frames,
                    static_cast<double>(frames) * AutoplayBot::kFrameTime,
                    _runOverFrame > 0 ? "over" : "limit", cause, run ? run->score.getNumber() : 0,
                    run ? run->wave : 0, _bot.getJumps(), _bot.getShots(),
                    static_cast<unsigned long long>(run ? hashRunState(*run) : 0),
                    _runOverFrame > 0 && !_bot.getKiller().empty() ? _bot.getKiller().c_str() : "none",
                    static_cast<double>(_bot.getKillerX()), _bot.getRevivals(), _bot.getRevivalGems());
        std::fflush(stdout);
    }

    AutoplayBot _bot;
    unsigned long long _afterRunOver;
    // The bot's run ended (the player was hit) at this frame; 0: not yet.
    unsigned long long _runOverFrame = 0;
};

// Run after run for the soak's minutes, through the soak's player; the figures and the verdict.
class SoakDriver : public FrameDriver {
public:
    SoakDriver(const DesktopOptions& options, engine::Backend& backend)
        : FrameDriver(options, backend), _bot(backend, options.seed), _player(_bot, options.seed) {
        _deterministic = true;
        _input = &_player;
        _figures.minutes = options.soakMinutes;
        recordIfAsked();
    }
    ~SoakDriver() override {
        engine::Backend* current = engine::Director::getInstance()->getBackend();
        if (current == &_player || current == &_bot) engine::Director::getInstance()->setBackend(nullptr);
    }
    bool step() override {
        const auto start = std::chrono::steady_clock::now();
        advance(AutoplayBot::kFrameTime);
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto total = static_cast<unsigned long long>(_options.frames);
        _figures.addFrameCost(_figures.frames, total, spent);
        if (_figures.frames + 1 == SoakFigures::kFramesPerMinute)
            _figures.peakAfterFirstMinuteKb = peakResidentKb();
        ++_figures.frames;
        return true;
    }
    bool finish() override {
        _figures.runs = _player.getRuns();
        _figures.deaths = _player.getDeaths();
        _figures.revivals = _player.getRevivals();
        _figures.pauses = _player.getPauses();
        _figures.tourEndFrame = _player.getTourEndFrame();
        _figures.longestUntouchedFrames = _player.getLongestUntouched();
        _figures.peakEndKb = peakResidentKb();
        std::printf("%s\n", _figures.line().c_str());
        std::fflush(stdout);
        const std::string failure = _figures.failure();
        if (!failure.empty()) engine::debugLog("vornel: the soak fails: %s", failure.c_str());
        return FrameDriver::finish() && failure.empty();
    }

private:
    AutoplayBot _bot;
    SoakPlayer _player;
    SoakFigures _figures;
};

} // namespace

FrameDriver::FrameDriver(const DesktopOptions& options, engine::Backend& backend)
    : _options(options), _backend(backend), _input(&backend) {}

FrameDriver::~FrameDriver() {
    if (_recorder && engine::Director::getInstance()->getBackend() == _recorder.get())
        engine::Director::getInstance()->setBackend(nullptr);
}

void FrameDriver::recordIfAsked() {
    if (_options.recordPath.empty()) return;
    // What the run reads from the store decides as much as the input does.
    _recorder = std::make_unique<engine::InputRecorder>(*_input);
    _recorder->setStoredValues(captureRunStoredValues());
    _input = _recorder.get();
}

void FrameDriver::advance(float dt) {
    if (_recorder) {
        // The clock follows the frame time, and the recording keeps it.
        _recorder->stepFrame(dt);
    } else {
        _step.advance(dt);
    }
    // Textures asked for in a frame are in by the next: a recorded run, its replay and a
    // fixed-time run then see the loading scene finish on the same frame every time.
    if (_deterministic) engine::TextureCache::getInstance()->waitForAsyncLoads();
}

bool FrameDriver::finish() {
    if (!_recorder) return true;
    engine::Scene* running = runningScene();
    if (auto* run = dynamic_cast<GameSence*>(running)) _recorder->setRunState(hashRunState(*run));
    _recorder->setAppState(hashAppState(running));
    engine::debugLog("vornel: ending in %s", describeAppState(running).c_str());
    if (!_recorder->save(_options.recordPath)) {
        engine::debugLog("vornel: the recording could not be written to %s", _options.recordPath.c_str());
        return false;
    }
    engine::debugLog("vornel: recorded %llu frames to %s", _recorder->getFrame(),
                     _options.recordPath.c_str());
    return true;
}

std::unique_ptr<FrameDriver> makeFrameDriver(const DesktopOptions& options, engine::Backend& backend,
                                             bool offscreen, engine::InputRecording* replay) {
    SoakPlayer::installPurchases();
    if (replay) return std::make_unique<ReplayDriver>(options, backend, std::move(*replay));
    if (options.autoplay && options.soakMinutes > 0) return std::make_unique<SoakDriver>(options, backend);
    if (options.autoplay) return std::make_unique<BotDriver>(options, backend, offscreen);
    return std::make_unique<PlainDriver>(options, backend);
}

} // namespace desktop
