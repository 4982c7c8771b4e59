// The bot's eyes and hands: tracking what moves, predicting where it crosses the player, timing
// the jumps and choosing when a shot is worth its way back.
#include "AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/HomeScene.h"
#include "collision/RectShape.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/View.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "objects/Bullet.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "objects/enemies/Enemy.h"
#include "scenes/DailyReward.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

namespace desktop {

namespace {

// Where a person's fingers go: either half, clear of the on-screen pad and the pause button.
constexpr engine::Vec2 kJumpPoint{300.0f, 450.0f};
constexpr engine::Vec2 kFirePoint{900.0f, 450.0f};
// Room kept around every box: predictions are a frame's motion off at worst.
constexpr float kMargin = 6.0f;
// Nothing on screen moves this far in one frame: a bigger step is a new object at an old address.
constexpr float kMaxStep = 60.0f;
// Only threats this close (in frames) make the bot plan a jump.
constexpr int kReactFrames = 60;
// After landing the player needs a moment before the next jump lifts it clear.
constexpr int kAfterLanding = 15;
// What crosses within kClusterFrames is cleared by one jump; the next jump's crossings begin
// kJumpCycleFrames after the first of these at the earliest (air time, landing, lift-off).
constexpr int kClusterFrames = 26;
constexpr int kJumpCycleFrames = 66;
// With nothing to shoot at, the bot still fires now and then (enemies walk in from the edges,
// where the bullets go): volleys of up to kVolleyShots at the held-fire rhythm, then a break of
// kIdleBreakMin to kIdleBreakMax frames.
constexpr int kVolleyShots = 3;
constexpr int kIdleBreakMin = 6;
constexpr int kIdleBreakMax = 30;
// Held fire would shoot every 0.15 s; taps no faster.
constexpr int kShotGapFrames = 9;
// A shot's bullets, as they look: how far above the player's middle they fly, and their size.
constexpr float kShotHeight = 20.0f;
constexpr float kShotWidth = 32.0f;
constexpr float kShotHalfHeight = 7.0f;

engine::Size sizeOf(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return {size.width * std::fabs(node.getScaleX()), size.height * std::fabs(node.getScaleY())};
}

} // namespace

AutoplayBot::AutoplayBot(engine::Backend& inner, uint64_t seed)
    : ForwardingBackend(inner), _random(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    engine::Clock::fix(kClockBase + static_cast<double>(seed));
    _nextIdleShot = idleBreak();
    // The jump's arc, frame by frame, as the player moves: air time runs faster, the speed
    // changes before the position.
    const float t = Player::kAirTimeScale * kFrameTime;
    float v = Player::kJumpSpeed, rise = 0.0f;
    for (;;) {
        v += Player::kJumpAcceleration * t;
        rise += v * 0.5f * t;
        if (v < 0.0f && rise < 0.0f) break;
        _jumpRise.push_back(rise);
    }
}

AutoplayBot::~AutoplayBot() {
    forgetSeen();
}

void AutoplayBot::forgetSeen() {
    for (auto& entry : _seen) const_cast<GameObject*>(static_cast<const GameObject*>(entry.first))->release();
    _seen.clear();
}

unsigned long long AutoplayBot::idleBreak() {
    return static_cast<unsigned long long>(kIdleBreakMin +
                                           nextRandom() % (kIdleBreakMax - kIdleBreakMin + 1));
}

uint64_t AutoplayBot::nextRandom() {
    // splitmix64: the same numbers everywhere, and none taken from the game's own generator.
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void AutoplayBot::stepFrame() {
    _step.advance(kFrameTime);
}

void AutoplayBot::pollInput(std::vector<engine::InputEvent>& events) {
    ++_frame;
    std::vector<engine::InputEvent> live;
    _inner.pollInput(live);
    for (const engine::InputEvent& event : live)
        if (std::holds_alternative<engine::QuitInput>(event)) events.push_back(event);
    for (const Touch& touch : _down) events.emplace_back(engine::TouchEndedInput{touch.id, touch.location});
    _down.clear();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (closeGiftDialog(events)) {
        forgetSeen();
        return;
    }
    if (auto* home = dynamic_cast<HomeScene*>(running)) pressPlay(*home, events);
    // The bot knows how to play: it leaves the tutorial for home, where Play now starts a run.
    if (dynamic_cast<HowToPlayScene*>(running)) {
        events.emplace_back(engine::KeyReleasedInput{engine::EventKeyboard::KeyCode::KEY_BACK});
        forgetSeen();
        return;
    }
    auto* scene = dynamic_cast<GameSence*>(running);
    if (!scene || !scene->player) {
        forgetSeen();
        return;
    }
    if (_runStartFrame == 0) _runStartFrame = _frame;
    look(*scene);
    if (scene->running && !scene->runOver && scene->touchesEnabled) decide(*scene, events);
}

void AutoplayBot::look(const GameSence& scene) {
    const Player& player = *scene.player;
    const engine::Size playerSize = sizeOf(player);
    // The figure, not its picture's margins: a quarter of the width is what can be hit.
    _playerHalfWidth = playerSize.width * 0.125f;
    _playerHalfHeight = playerSize.height * 0.5f;
    _playerX = player.getPositionX();
    _onGround = player.actionState == Player::kOnGround;
    if (_onGround) _groundY = player.getPositionY();

    std::unordered_map<const void*, engine::Vec2> seen;
    _threats.clear();
    auto track = [&](const GameObject& object, bool isBullet) {
        // Dying and finished things are harmless: they explode where they are.
        if (object.objectState != GameObject::kStateInPlay) return;
        const engine::Vec2 at = object.getPosition();
        seen[&object] = at;
        engine::Vec2 velocity;
        if (auto last = _seen.find(&object); last != _seen.end()) {
            const engine::Vec2 step = at - last->second;
            if (std::fabs(step.x) < kMaxStep && std::fabs(step.y) < kMaxStep)
                velocity = step * (1.0f / kFrameTime);
        }
        const engine::Size size = sizeOf(object);
        Threat threat{at.x,
                      at.y,
                      size.width * 0.5f,
                      size.height * 0.5f,
                      velocity.x,
                      velocity.y,
                      std::numeric_limits<float>::quiet_NaN(),
                      isBullet};
        // A white bullet is on its way out: it turns at its edge and comes back across.
        if (isBullet && !static_cast<const Bullet&>(object).bounced && velocity.x != 0.0f)
            threat.turnX = velocity.x < 0.0f ? 0.0f : scene.winSize.width;
        _threats.push_back(threat);
    };
    for (const Bullet* bullet : scene.bullets) track(*bullet, true);
    for (const GameObject* object : scene.gameObjects) track(*object, false);
    // What was seen stays allocated until the next look, so that no new object takes its address
    // and inherits its motion (which would also make a run depend on the allocator).
    for (auto& entry : seen) const_cast<GameObject*>(static_cast<const GameObject*>(entry.first))->retain();
    forgetSeen();
    _seen = std::move(seen);
    predictCrossings();
}

void AutoplayBot::predictCrossings() {
    _crossings.assign(kHorizon, {});
    _enemyCrossings.assign(kHorizon, {});
    for (const Threat& threat : _threats) {
        const float reach = threat.halfWidth + _playerHalfWidth + kMargin;
        for (int step = 1; step <= kHorizon; ++step) {
            const float t = static_cast<float>(step) * kFrameTime;
            float x = threat.x + threat.vx * t;
            if (!std::isnan(threat.turnX) && (x - threat.turnX) * threat.vx > 0.0f)
                x = 2.0f * threat.turnX - x;
            if (std::fabs(x - _playerX) >= reach) continue;
            const float y = threat.y + threat.vy * t;
            const Box box{y - threat.halfHeight - kMargin, y + threat.halfHeight + kMargin};
            _crossings[static_cast<std::size_t>(step - 1)].push_back(box);
            if (!threat.isBullet) _enemyCrossings[static_cast<std::size_t>(step - 1)].push_back(box);
        }
    }
}

int AutoplayBot::firstHit(int jumpAt, const std::vector<std::vector<Box>>& crossings) const {
    for (int step = 1; step <= kHorizon; ++step) {
        float rise = 0.0f;
        if (jumpAt >= 0 && step > jumpAt) {
            const auto inAir = static_cast<std::size_t>(step - jumpAt - 1);
            if (inAir < _jumpRise.size()) rise = _jumpRise[inAir];
        }
        const float low = _groundY + rise - _playerHalfHeight, high = _groundY + rise + _playerHalfHeight;
        for (const Box& box : crossings[static_cast<std::size_t>(step - 1)])
            if (box.maxY > low && box.minY < high) return step;
    }
    return kHorizon + 1;
}

bool AutoplayBot::shouldJump() const {
    const int stay = firstHit(-1);
    if (stay > kReactFrames) return false;
    // The jumps that clear everything until a while after landing; of those the middle of the
    // earliest stretch, where a small error in the prediction matters least.
    const int airFrames = static_cast<int>(_jumpRise.size());
    int safeFrom = -1, safeTo = -1, bestAt = 0, bestHit = 0;
    for (int at = 0; at < stay; ++at) {
        const int hit = firstHit(at);
        if (hit > bestHit) {
            bestHit = hit;
            bestAt = at;
        }
        const bool safe = hit > std::min(at + airFrames + kAfterLanding, kHorizon);
        if (safe && safeFrom < 0) safeFrom = at;
        if (safe && safeFrom >= 0) safeTo = at;
        if (!safe && safeFrom >= 0) break;
    }
    if (safeFrom < 0) return bestAt == 0; // no way clear: put the hit off as long as possible
    return (safeFrom + safeTo) / 2 == 0;
}

bool AutoplayBot::canClearWhatComes() const {
    // The bot's own bullets do not count: they are what firing anyway risks.
    const int stay = firstHit(-1, _enemyCrossings);
    if (stay > kHorizon) return true;
    const int airFrames = static_cast<int>(_jumpRise.size());
    for (int at = 0; at < stay; ++at)
        if (firstHit(at, _enemyCrossings) > std::min(at + airFrames + kAfterLanding, kHorizon)) return true;
    return false;
}

bool AutoplayBot::wantsToFire(const GameSence& scene) {
    if (_frame < _lastShot + kShotGapFrames && _shots > 0) return false;
    // Something in the bullets' flight line: they fly out at the height they were fired at.
    const float lineY = scene.player->getPositionY() + kShotHeight;
    for (const GameObject* object : scene.gameObjects) {
        if (object->objectState != GameObject::kStateInPlay) continue;
        const float halfHeight = sizeOf(*object).height * 0.5f;
        if (std::fabs(object->getPositionY() - lineY) < halfHeight + kShotHalfHeight) return true;
    }
    return _frame >= _nextIdleShot;
}

bool AutoplayBot::fireIsSafe(const GameSence& scene) const {
    // The shot's two bullets, as they will fly: out from beside the player, back across.
    const Player& player = *scene.player;
    const float speed = Bullet::kSpeed * scene.scaleFactorX;
    const float playerHalf = sizeOf(player).width * 0.5f;
    const float reach = kShotWidth * 0.5f + _playerHalfWidth + kMargin;
    const float lineY = player.getPositionY() + kShotHeight;
    int newFirst = -1, newLast = -1;
    for (int side = 0; side < 2; ++side) {
        const float startX =
            side == 0 ? _playerX - playerHalf - kShotWidth : _playerX + playerHalf + kShotWidth;
        // A bullet that meets something on its way out bursts there and never comes back, unless
        // a shield turns it.
        if (stopsOnItsWayOut(scene, startX, side == 0 ? -1.0f : 1.0f, lineY)) continue;
        const float turnX = side == 0 ? 0.0f : scene.winSize.width;
        const float vx = side == 0 ? -speed : speed;
        for (int step = 1; step <= kHorizon; ++step) {
            float x = startX + vx * static_cast<float>(step) * kFrameTime;
            if ((x - turnX) * vx > 0.0f)
                x = 2.0f * turnX - x;
            else
                continue; // still on its way out, away from the player
            if (std::fabs(x - _playerX) >= reach) continue;
            if (newFirst < 0 || step < newFirst) newFirst = step;
            newLast = std::max(newLast, step);
        }
    }
    if (newFirst < 0) return true; // back beyond the horizon: the next look decides
    // Every crossing must fall in a jump: one jump clears what crosses within kClusterFrames of
    // its first crossing, and the next jump's first crossing comes kJumpCycleFrames later at the
    // earliest.
    int groupStart = -kJumpCycleFrames;
    for (int step = 1; step <= kHorizon; ++step) {
        const bool crossing =
            !_crossings[static_cast<std::size_t>(step - 1)].empty() || (step >= newFirst && step <= newLast);
        if (!crossing || step <= groupStart + kClusterFrames) continue;
        if (step < groupStart + kJumpCycleFrames) return false;
        groupStart = step;
    }
    return true;
}

bool AutoplayBot::stopsOnItsWayOut(const GameSence& scene, float startX, float direction, float lineY) {
    for (const GameObject* object : scene.gameObjects) {
        if (object->objectState != GameObject::kStateInPlay || !object->shape || !object->shape->active)
            continue;
        const auto* enemy = dynamic_cast<const Enemy*>(object);
        if (enemy && enemy->shieldUp) continue;
        const engine::Size size = sizeOf(*object);
        if (std::fabs(object->getPositionY() - lineY) >= size.height * 0.5f + kShotHalfHeight) continue;
        const float x = object->getPositionX();
        if ((x - startX) * direction <= -size.width * 0.5f) continue;
        // The shots already on their way out there take its last hits first.
        const int side = direction < 0.0f ? 0 : 1;
        int coming = 0;
        for (const Bullet* bullet : scene.bullets)
            if (bullet->objectState == GameObject::kStateInPlay && bullet->side == side && !bullet->bounced &&
                (x - bullet->getPositionX()) * direction >= 0.0f)
                ++coming;
        if (coming < hitsToStop(*object)) return true;
    }
    return false;
}

int AutoplayBot::hitsToStop(const GameObject& object) {
    switch (object.objectType) {
    case ObjectKind::kTower:
    case ObjectKind::kDice:
    case ObjectKind::kProjectileThunder:
        return std::numeric_limits<int>::max();
    case ObjectKind::kBall:
        return static_cast<int>((object.getScale() - 0.35f) / 0.1f) + 1;
    case ObjectKind::kCapWearer:
    case ObjectKind::kDemon:
    case ObjectKind::kWall:
        return object.hitPoints + 1;
    default:
        return object.objectType > ObjectKind::kBall ? object.hitPoints + 1 : 1;
    }
}

void AutoplayBot::decide(const GameSence& scene, std::vector<engine::InputEvent>& events) {
    if (!_onGround) return;
    if (shouldJump()) {
        tap(kJumpPoint, events);
        ++_jumps;
        return;
    }
    // With no jump clear of what comes, shooting it down is the one way left, returning bullets
    // or not.
    if (wantsToFire(scene) && (fireIsSafe(scene) || !canClearWhatComes())) {
        fire(events);
        if (++_volley < kVolleyShots) {
            _nextIdleShot = _frame + kShotGapFrames;
        } else {
            _volley = 0;
            _nextIdleShot = _frame + idleBreak();
        }
    }
}

void AutoplayBot::pressPlay(const HomeScene& home, std::vector<engine::InputEvent>& events) {
    if (home.leaving || !home.playButton || !home.isRunning() || !_down.empty()) return;
    const engine::Vec2 corner = home.playButton->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size size = home.playButton->getContentSize();
    tap({corner.x + size.width / 2, corner.y + size.height / 2}, events);
}

bool AutoplayBot::closeGiftDialog(std::vector<engine::InputEvent>& events) {
    const DailyReward* gift = DailyReward::systemIfMade();
    const engine::Node* popup = gift ? gift->dialogPopup : nullptr;
    if (!popup) return false;
    // The close button is the last item of the dialog's menu; the panel drops in first.
    std::vector<const engine::Node*> open{popup};
    const engine::Node* close = nullptr;
    while (!open.empty() && !close) {
        const engine::Node* node = open.back();
        open.pop_back();
        if (!node) continue;
        if (const auto* menu = dynamic_cast<const engine::Menu*>(node); menu && menu->getChildrenCount() > 0)
            close = menu->getChildren().back();
        for (const engine::Node* child : node->getChildren()) open.push_back(child);
    }
    if (!close || !_down.empty()) return true;
    // The panel still dropping in is not where it will be; what runs beneath the dialog (paused
    // by it) does not matter.
    for (const engine::Node* at = close; at && at != popup->getParent(); at = at->getParent())
        if (at->getNumberOfRunningActions() > 0) return true;
    const engine::Vec2 corner = close->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size size = close->getContentSize();
    tap({corner.x + size.width / 2, corner.y + size.height / 2}, events);
    return true;
}

void AutoplayBot::fire(std::vector<engine::InputEvent>& events) {
    tap(kFirePoint, events);
    ++_shots;
    _lastShot = _frame;
}

void AutoplayBot::tap(const engine::Vec2& designPoint, std::vector<engine::InputEvent>& events) {
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const Touch touch{_nextTouchId++ % 8, view->convertDesignPointToFrame(designPoint)};
    events.emplace_back(engine::TouchBeganInput{touch.id, touch.location});
    _down.push_back(touch);
}

} // namespace desktop
