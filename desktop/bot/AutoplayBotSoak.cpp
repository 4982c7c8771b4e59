// The bot over many runs: the death offer's choices, the pause dialog and the result board, each
// answered with a tap after a person's moment of reading, so that a long soak goes through every
// way out of a run.
#include "AutoplayBot.h"

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "gameplay/GameSence.h"
#include "scenes/DailyReward.h"
#include "scenes/ResultScene.h"
#include "ui/MenuItemSpriteScale.h"

namespace desktop {

namespace {

// How long the bot looks at a dialog or the board before it answers, and how long a pause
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

} // namespace

const engine::Node* AutoplayBot::dialogButton(const GameSence& scene, std::size_t index) {
    if (!scene.dialogLayer) return nullptr;
    const engine::Node* panel = scene.dialogLayer->getChildByTag(GameSence::kDialogPanelTag);
    if (!panel) return nullptr;
    for (const engine::Node* child : panel->getChildren())
        if (const auto* menu = dynamic_cast<const engine::Menu*>(child))
            return index < menu->getChildrenCount() ? menu->getChildren()[index] : nullptr;
    return nullptr;
}

const engine::Node* AutoplayBot::gemsButton(const GameSence& scene) {
    // The buttons in the order the offers make them: video or invitation, no, gems; on the last
    // offer no, gems.
    if (scene.openOffer == GameSence::Offer::None) return nullptr;
    return dialogButton(scene, scene.openOffer == GameSence::Offer::Gems ? 1 : 2);
}

bool AutoplayBot::revives(const GameSence& scene) const {
    return !_soak && _revivalGems > 0 && scene.runOver && !scene.runEnded &&
           DailyReward::system()->getTotalGifs() >= scene.revivalPrice();
}

void AutoplayBot::reviveWithGems(const GameSence& scene, std::vector<engine::InputEvent>& events) {
    if (!revives(scene) || scene.revivalByVideo || scene.dialogLeaving || !_down.empty()) return;
    if (const engine::Node* button = gemsButton(scene)) tapNode(*button, events);
}

unsigned long long AutoplayBot::soakDelay(int low, int high) {
    return _frame + static_cast<unsigned long long>(low) +
           nextRandom() % static_cast<unsigned long long>(high - low + 1);
}

bool AutoplayBot::tapNode(const engine::Node& node, std::vector<engine::InputEvent>& events) {
    // A panel still bouncing in is not where it will be: wait for it to settle.
    for (const engine::Node* at = &node; at; at = at->getParent())
        if (at->getNumberOfRunningActions() > 0) return false;
    const engine::Vec2 corner = node.convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size size = node.getContentSize();
    tap({corner.x + size.width / 2, corner.y + size.height / 2}, events);
    return true;
}

void AutoplayBot::soakScene(engine::Scene* running, std::vector<engine::InputEvent>& events) {
    // Another scene between two runs: the next run is a new one wherever it is allocated.
    if (!dynamic_cast<GameSence*>(running)) _soakScene = nullptr;
    if (auto* result = dynamic_cast<ResultScene*>(running)) soakResult(*result, events);
}

void AutoplayBot::soakResult(const ResultScene& result, std::vector<engine::InputEvent>& events) {
    if (result.leaving || !result.tryButton || !result.menuButton || !result.isRunning() || !_down.empty())
        return;
    if (_soakActAt == 0) _soakActAt = soakDelay(kReadMin, kReadMax);
    if (_frame < _soakActAt) return;
    // Mostly again, sometimes by way of the home menu; the tour goes home.
    const bool again = _tour != Tour::Home && nextRandom() % 3 != 0;
    if (tapNode(again ? *result.tryButton : *result.menuButton, events)) {
        _soakActAt = 0;
        if (_tour == Tour::Home) {
            _tour = Tour::Done;
            _tourEndFrame = _frame;
        }
    }
}

bool AutoplayBot::soakRun(GameSence& scene, std::vector<engine::InputEvent>& events) {
    if (_soakScene != &scene) {
        _soakScene = &scene;
        ++_runs;
        _soakOver = false;
        _soakPaused = false;
        _soakActAt = 0;
        _soakPauseAt = _tour == Tour::Pause ? soakDelay(kTourPauseMin, kTourPauseMax)
                                            : soakDelay(kPauseGapMin, kPauseGapMax);
    }
    if (scene.runOver && !_soakOver) ++_deaths;
    if (!scene.runOver && _soakOver) ++_revivals;
    _soakOver = scene.runOver;
    if (scene.runEnded || scene.dialogLeaving || !_down.empty()) return true;

    if (scene.runOver) {
        // A video on its way: its answer revives or ends the run.
        if (scene.openOffer == GameSence::Offer::None || scene.revivalByVideo) return true;
        if (_soakActAt == 0) _soakActAt = soakDelay(kReadMin, kReadMax);
        if (_frame < _soakActAt) return true;
        // The buttons in the order the offers make them: video or invitation, no, gems; on the
        // last offer no, gems.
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
        if (choice == gems) {
            // The gems a player would have bought.
            DailyReward* wallet = DailyReward::system();
            const int missing = scene.revivalPrice() - wallet->getTotalGifs();
            if (missing > 0) wallet->increaseTotalGifs(missing);
        }
        if (const engine::Node* button = dialogButton(scene, choice); button && tapNode(*button, events)) {
            _soakActAt = 0;
            if (_tour == Tour::Revive)
                _tour = Tour::GiveUp;
            else if (_tour == Tour::GiveUp)
                _tour = Tour::Home;
        }
        return true;
    }

    if (scene.dialogLayer) {
        // The pause dialog: resume after a while.
        if (!_soakPaused) {
            _soakPaused = true;
            ++_pauses;
            _soakActAt = soakDelay(kReadMin, kReadMax);
        }
        if (_frame < _soakActAt) return true;
        if (const engine::Node* resume = dialogButton(scene, 0); resume && tapNode(*resume, events)) {
            _soakPaused = false;
            _soakPauseAt = soakDelay(kPauseGapMin, kPauseGapMax);
            if (_tour == Tour::Pause) _tour = Tour::Revive;
        }
        return true;
    }
    if (scene.running && scene.touchesEnabled && _frame >= _soakPauseAt) {
        tap({scene.winSize.width - kPauseButtonInset, scene.winSize.height - kPauseButtonInset}, events);
        _soakPauseAt = soakDelay(kPauseGapMin, kPauseGapMax);
        return false;
    }
    if (_tour != Tour::Revive && _tour != Tour::GiveUp) return true;
    // The tour wants the player hit: one shot whose bullets come back, and no jump over them.
    if (scene.running && scene.touchesEnabled && scene.bullets.empty()) fire(events);
    return false;
}

} // namespace desktop
