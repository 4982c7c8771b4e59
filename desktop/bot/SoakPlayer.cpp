// The soak's player: the death offer's choices, the pause dialog and the result board, each
// answered with a tap after a person's moment of reading, so that a long soak goes through every
// way out of a run; and the watch on touches that reach the game.
#include "bot/SoakPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bot/AutoplayBot.h"
#include "bot/DialogButtons.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/OutsideWorld.h"
#include "engine/View.h"
#include "gameplay/GameSence.h"
#include "scenes/DailyReward.h"
#include "scenes/ResultScene.h"
#include "ui/MenuItemSpriteScale.h"

namespace desktop {

namespace {

// How long the player looks at a dialog or the board before it answers, and how long a pause
// lasts, in frames.
constexpr int kReadMin = 20;
constexpr int kReadMax = 90;
// Time between pauses, in frames of play.
constexpr int kPauseGapMin = 600;
constexpr int kPauseGapMax = 2400;
// The pause button's place from the top right corner.
constexpr float kPauseButtonInset = 60.0f;
// The tour's pause, in frames of play after the run starts.
constexpr int kTourPauseMin = 30;
constexpr int kTourPauseMax = 60;
// A shot: a tap on the right half, where the bot fires too.
constexpr engine::Vec2 kFirePoint{900.0f, 450.0f};
// The player's touch ids, apart from the bot's (0 to 7).
constexpr int kFirstTouchId = 8;

bool isTouch(const engine::InputEvent& event) {
    return std::holds_alternative<engine::TouchBeganInput>(event) ||
           std::holds_alternative<engine::TouchEndedInput>(event) ||
           std::holds_alternative<engine::TouchMovedInput>(event) ||
           std::holds_alternative<engine::TouchCancelledInput>(event);
}

int touchId(const engine::InputEvent& event) {
    return std::visit(
        [](const auto& e) -> int {
            if constexpr (requires { e.id; })
                return e.id;
            else
                return -1;
        },
        event);
}

} // namespace

void SoakPlayer::installPurchases() {
    engine::OutsideWorld::instance().setHandler(kPurchaseKind, [](const engine::OutsideEvent& event) {
        if (event.words.size() == 2 && event.words[0] == "gems")
            DailyReward::system()->increaseTotalGifs(std::atoi(event.words[1].c_str()));
    });
}

SoakPlayer::SoakPlayer(AutoplayBot& bot, uint64_t seed)
    : ForwardingBackend(bot), _bot(bot), _random(seed * 0xA24BAED4963EE407ull + 0x9FB21C651E98DF25ull) {}

uint64_t SoakPlayer::nextRandom() {
    // splitmix64, as the bot's.
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

unsigned long long SoakPlayer::delay(int low, int high) {
    return _frame + static_cast<unsigned long long>(low) +
           nextRandom() % static_cast<unsigned long long>(high - low + 1);
}

unsigned long long SoakPlayer::getLongestUntouched() const {
    return std::max(_longestUntouched, _frame - _lastTouchFrame);
}

void SoakPlayer::tap(const engine::Vec2& designPoint, std::vector<engine::InputEvent>& events) {
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const Touch touch{kFirstTouchId + _nextTouchId++ % 8, view->convertDesignPointToFrame(designPoint)};
    events.emplace_back(engine::TouchBeganInput{touch.id, touch.location});
    _down.push_back(touch);
}

bool SoakPlayer::tapNode(const engine::Node& node, std::vector<engine::InputEvent>& events) {
    const std::optional<engine::Vec2> centre = settledCentre(node);
    if (centre) tap(*centre, events);
    return centre.has_value();
}

void SoakPlayer::pass(std::vector<engine::InputEvent>& events, std::size_t first) {
    const bool holding = _frame >= _holdFrom && _frame < _holdUntil;
    bool reached = false;
    std::vector<engine::InputEvent> kept(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = first; i < events.size(); ++i) {
        const engine::InputEvent& event = events[i];
        if (isTouch(event)) {
            const int id = touchId(event);
            const auto held = std::find(_heldIds.begin(), _heldIds.end(), id);
            if (std::holds_alternative<engine::TouchBeganInput>(event) && holding) {
                _heldIds.push_back(id);
                continue;
            }
            if (held != _heldIds.end()) {
                // The end of a touch whose beginning never got through.
                if (!std::holds_alternative<engine::TouchMovedInput>(event)) _heldIds.erase(held);
                continue;
            }
            if (std::holds_alternative<engine::TouchBeganInput>(event)) reached = true;
        } else if (std::holds_alternative<engine::KeyReleasedInput>(event)) {
            reached = true;
        }
        kept.push_back(event);
    }
    events = std::move(kept);
    if (reached) {
        _longestUntouched = std::max(_longestUntouched, _frame - _lastTouchFrame);
        _lastTouchFrame = _frame;
    }
}

void SoakPlayer::pollInput(std::vector<engine::InputEvent>& events) {
    ++_frame;
    const std::size_t first = events.size();
    for (const Touch& touch : _down) events.emplace_back(engine::TouchEndedInput{touch.id, touch.location});
    _down.clear();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* scene = dynamic_cast<GameSence*>(running);
    // Another scene between two runs: the next run is a new one wherever it is allocated.
    if (!scene) _scene = nullptr;
    if (auto* board = dynamic_cast<ResultScene*>(running)) result(*board, events);
    // The bot looks at every frame, so that it knows how things move; its touches count only when
    // it plays.
    std::vector<engine::InputEvent> botEvents;
    // A daily gift over the run is the bot's to close, whatever the player has in mind.
    const DailyReward* gift = DailyReward::systemIfMade();
    const bool giftOpen = gift && gift->dialogPopup;
    const bool plays = !scene || !scene->player || giftOpen || run(*scene, events);
    _bot.pollInput(botEvents);
    for (const engine::InputEvent& event : botEvents)
        if (plays || !std::holds_alternative<engine::TouchBeganInput>(event))
            events.push_back(event);
        else
            _heldIds.push_back(touchId(event));
    pass(events, first);
}

void SoakPlayer::result(const ResultScene& board, std::vector<engine::InputEvent>& events) {
    if (board.leaving || !board.tryButton || !board.menuButton || !board.isRunning() || !_down.empty())
        return;
    if (_actAt == 0) _actAt = delay(kReadMin, kReadMax);
    if (_frame < _actAt) return;
    // Mostly again, sometimes by way of the home menu; the tour goes home.
    const bool again = _tour != Tour::Home && nextRandom() % 3 != 0;
    if (tapNode(again ? *board.tryButton : *board.menuButton, events)) {
        _actAt = 0;
        if (_tour == Tour::Home) {
            _tour = Tour::Done;
            _tourEndFrame = _frame;
        }
    }
}

bool SoakPlayer::offer(GameSence& scene, std::vector<engine::InputEvent>& events) {
    // A video on its way: its answer revives or ends the run.
    if (scene.openOffer == GameSence::Offer::None || scene.revivalByVideo) return true;
    if (_actAt == 0) _actAt = delay(kReadMin, kReadMax);
    if (_frame < _actAt) return true;
    // The buttons in the order the offers make them: video or invitation, no, gems; on the last
    // offer no, gems.
    const bool lastOffer = scene.openOffer == GameSence::Offer::Gems;
    const std::size_t no = lastOffer ? 0 : 1, gems = lastOffer ? 1 : 2;
    std::size_t choice = no;
    const uint64_t roll = nextRandom() % 4;
    if (_tour == Tour::Revive || _tour == Tour::GiveUp)
        choice = _tour == Tour::Revive ? gems : no;
    else if (roll == 0 && scene.openOffer == GameSence::Offer::Video)
        choice = 0;
    else if (roll < 3)
        choice = gems;
    if (const engine::Node* button = dialogButton(scene, choice); button && tapNode(*button, events)) {
        if (choice == gems) {
            // The gems a player would have bought: a purchase, which comes from outside the run
            // (in by the time the button takes the tap).
            const int missing = scene.revivalPrice() - DailyReward::system()->getTotalGifs();
            if (missing > 0)
                engine::OutsideWorld::instance().post({kPurchaseKind, {"gems", std::to_string(missing)}});
        }
        _actAt = 0;
        if (_tour == Tour::Revive)
            _tour = Tour::GiveUp;
        else if (_tour == Tour::GiveUp)
            _tour = Tour::Home;
    }
    return true;
}

bool SoakPlayer::run(GameSence& scene, std::vector<engine::InputEvent>& events) {
    if (_scene != &scene) {
        _scene = &scene;
        ++_runs;
        _over = false;
        _paused = false;
        _actAt = 0;
        _pauseAt =
            _tour == Tour::Pause ? delay(kTourPauseMin, kTourPauseMax) : delay(kPauseGapMin, kPauseGapMax);
    }
    if (scene.runOver && !_over) ++_deaths;
    if (!scene.runOver && _over) ++_revivals;
    _over = scene.runOver;
    if (scene.runEnded || scene.dialogLeaving || !_down.empty()) return true;
    if (scene.runOver) return offer(scene, events);

    if (scene.dialogLayer) {
        // The pause dialog: resume after a while.
        if (!_paused) {
            _paused = true;
            ++_pauses;
            _actAt = delay(kReadMin, kReadMax);
        }
        if (_frame < _actAt) return true;
        if (const engine::Node* resume = dialogButton(scene, 0); resume && tapNode(*resume, events)) {
            _paused = false;
            _pauseAt = delay(kPauseGapMin, kPauseGapMax);
            if (_tour == Tour::Pause) _tour = Tour::Revive;
        }
        return true;
    }
    if (scene.running && scene.touchesEnabled && _frame >= _pauseAt) {
        tap({scene.winSize.width - kPauseButtonInset, scene.winSize.height - kPauseButtonInset}, events);
        _pauseAt = delay(kPauseGapMin, kPauseGapMax);
        return false;
    }
    if (_tour != Tour::Revive && _tour != Tour::GiveUp) return true;
    // The tour wants the player hit: one shot whose bullets come back, and no jump over them.
    if (scene.running && scene.touchesEnabled && scene.bullets.empty()) tap(kFirePoint, events);
    return false;
}

} // namespace desktop
