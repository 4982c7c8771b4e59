// The bot's eyes and hands: tracking what moves, predicting where it crosses the player, timing
// the jumps and choosing when a shot is worth its way back.
#include "AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/HomeScene.h"
#include "bot/DialogButtons.h"
#include "bot/SoakPlayer.h"
#include "collision/RectShape.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/OutsideWorld.h"
#include "engine/View.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "objects/Bullet.h"
#include "objects/CollisionBits.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "objects/Playfield.h"
#include "objects/enemies/Enemy.h"
#include "objects/enemies/RunningEnemy.h"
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
// The bullets' path is known exactly: a little room is enough.
constexpr float kBulletMargin = 3.0f;
// The room of a way taken only when no way keeps the full room.
constexpr float kTightMargin = 2.0f;
// A change of vertical speed larger than this (units per frame) is a turn, not a fall.
constexpr float kMaxFall = 3.0f;
// Nothing on screen moves this far in one frame: a bigger step is a new object at an old address.
constexpr float kMaxStep = 60.0f;
// With nothing to shoot at, the bot still fires now and then (enemies walk in from the edges,
// where the bullets go): volleys of up to kVolleyShots at the held-fire rhythm, then a break of
// kIdleBreakMin to kIdleBreakMax frames.
constexpr int kVolleyShots = 3;
constexpr int kIdleBreakMin = 6;
constexpr int kIdleBreakMax = 30;
// Held fire would shoot every 0.15 s; taps no faster.
constexpr int kShotGapFrames = 9;
// Shots come in bursts of at most kBurstShots within kBurstFrames: the bullets of one burst come
// back close enough together for one jump to clear them with time to spare, and that jump is
// over before the next burst is back.
constexpr int kBurstShots = 3;
constexpr unsigned long long kBurstFrames = 60;
// A shot's bullets, as they look: how far above the player's middle they fly, and their size.
constexpr float kShotHeight = 20.0f;
constexpr float kShotWidth = 32.0f;
// They appear this far either side of the player's middle.
constexpr float kShotStart = 60.0f;
// The room kept around the bullets of a shot being considered.
constexpr float kShotMargin = 8.0f;
constexpr float kShotHalfHeight = 7.0f;
// From a boss wave's warning, frames without a shot that is not needed.
constexpr unsigned long long kWarningHoldFrames = 60;

engine::Size sizeOf(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return {size.width * std::fabs(node.getScaleX()), size.height * std::fabs(node.getScaleY())};
}

// The size of what can be hit: the figure, not its picture's margins (most figures fill half
// their picture's width, a wall twice its own). The picture's size when it has no outline.
engine::Size hitSizeOf(const GameObject& object) {
    const auto* rect = dynamic_cast<const PolygonShape*>(object.shape);
    if (!rect || rect->points.empty()) return sizeOf(object);
    float halfWidth = 0.0f, halfHeight = 0.0f;
    for (const _point& point : rect->points) {
        halfWidth = std::max(halfWidth, std::fabs(point.x));
        halfHeight = std::max(halfHeight, std::fabs(point.y));
    }
    return {2.0f * halfWidth, 2.0f * halfHeight};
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
    if (scene->runOver) {
        noteKiller(*scene);
    } else if (!_killer.empty()) {
        _killer.clear(); // revived: the next hit is the one that counts
    }
    if (_wasOver && !scene->runOver) ++_revivals;
    _wasOver = scene->runOver;
    if (scene->runOver) reviveWithGems(*scene, events);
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
    _playerY = player.getPositionY();
    _onGround = player.actionState == Player::kOnGround;
    if (_onGround) _groundY = player.getPositionY();
    _framesInAir = _onGround ? 0 : _framesInAir + 1;

    // The player's vertical motion as its update makes it: the speed from the last step, the
    // acceleration from the change of speed (a jump and a hop differ).
    const float airStep = Player::kAirTimeScale * kFrameTime;
    const float velocityY =
        _onGround || _framesInAir == 0 ? 0.0f : 2.0f * (_playerY - _lastPlayerY) / airStep;
    float accelerationY = Player::kJumpAcceleration;
    if (_framesInAir >= 2) accelerationY = (velocityY - _playerState.velocityY) / airStep;
    _lastPlayerY = _playerY;
    _playerState = {_playerX,  _playerHalfWidth, _playerHalfHeight, _groundY,
                    _onGround, _playerY,         velocityY,         accelerationY};
    if (!_forecast)
        _forecast = std::make_unique<ThreatForecast>(_jumpRise, kFrameTime, Player::kAirTimeScale,
                                                     scene.winSize.width);

    std::unordered_map<const void*, engine::Vec2> seen, motion;
    std::unordered_map<const void*, ShieldSeen> shields;
    _bodies.clear();
    const float bulletStep = Bullet::kSpeed * scene.scaleFactorX * kFrameTime;
    for (const Bullet* bullet : scene.bullets) {
        if (bullet->objectState != GameObject::kStateInPlay || !bullet->shape || !bullet->shape->active)
            continue;
        const engine::Size size = sizeOf(*bullet);
        ThreatForecast::Body body;
        body.kind = ThreatForecast::Kind::OwnBullet;
        body.x = bullet->getPositionX();
        body.y = bullet->getPositionY();
        body.halfWidth = size.width * 0.5f;
        body.halfHeight = size.height * 0.5f;
        // White, it is on its way out to its near edge; red, on its way across to the far one.
        body.direction = (bullet->side == 0) != bullet->bounced ? -1.0f : 1.0f;
        body.bounced = bullet->bounced;
        body.speed = bulletStep;
        _bodies.push_back(body);
    }
    for (const GameObject* object : scene.gameObjects) {
        // Dying and finished things are harmless: they explode where they are.
        if (object->objectState != GameObject::kStateInPlay || !object->shape || !object->shape->active)
            continue;
        const engine::Vec2 at = object->getPosition();
        seen[object] = at;
        engine::Vec2 step, before;
        bool hasBefore = false;
        if (auto last = _seen.find(object); last != _seen.end()) {
            const engine::Vec2 moved = at - last->second;
            if (std::fabs(moved.x) < kMaxStep && std::fabs(moved.y) < kMaxStep) step = moved;
            if (auto was = _seenMotion.find(object); was != _seenMotion.end()) {
                before = was->second;
                hasBefore = true;
            }
        }
        motion[object] = step;
        const engine::Size size = hitSizeOf(*object);
        ThreatForecast::Body body;
        const int32_t category = object->shape->categoryBits;
        body.kind = category == CollisionBits::kEnemyProjectile ? ThreatForecast::Kind::Projectile
                    : category == CollisionBits::kWall          ? ThreatForecast::Kind::Wall
                                                                : ThreatForecast::Kind::Enemy;
        body.x = at.x;
        body.y = at.y;
        body.halfWidth = size.width * 0.5f;
        body.halfHeight = size.height * 0.5f;
        // A walker's steps are uneven by a unit now and then (its pictures differ in size): the
        // mean of its last two steps is its speed, unless it turned between them.
        body.vx = hasBefore && before.x * step.x > 0.0f ? 0.5f * (step.x + before.x) : step.x;
        body.vy = step.y;
        // A steady change of vertical speed is a fall, a lob or an arc: it goes on.
        const float change = step.y - before.y;
        if (hasBefore && std::fabs(change) < kMaxFall) body.ay = change;
        body.floorY = Playfield::kGroundY + body.halfHeight;
        body.steadyHeight = hasBefore && step.y == 0.0f && before.y == 0.0f;
        body.hits = hitsToStop(*object);
        const auto* enemy = dynamic_cast<const Enemy*>(object);
        body.turnsBullets = enemy && enemy->shieldUp && enemy->hitPoints >= 1;
        if (const auto* runner = dynamic_cast<const RunningEnemy*>(object);
            runner && runner->shieldSprite && !runner->autoShield)
            body.shieldPhase = shieldPhase(*runner, shields);
        body.stopsAtWall = category == CollisionBits::kEnemy && object->stoppableByWall;
        _bodies.push_back(body);
    }
    // What was seen stays allocated until the next look, so that no new object takes its address
    // and inherits its motion (which would also make a run depend on the allocator).
    for (auto& entry : seen) const_cast<GameObject*>(static_cast<const GameObject*>(entry.first))->retain();
    forgetSeen();
    _seen = std::move(seen);
    _seenMotion = std::move(motion);
    _shields = std::move(shields);
}

int AutoplayBot::shieldPhase(const RunningEnemy& enemy,
                             std::unordered_map<const void*, ShieldSeen>& shields) const {
    // As a player reads it: the cycle is always the same, so once the shield was seen to go or to
    // come back, where it is in its cycle is known. Before that, shown it is fading out (it does
    // from the start); gone since a moment not seen, it may come back at once.
    constexpr int fade = ThreatForecast::kShieldFadeFrames, away = ThreatForecast::kShieldAwayFrames;
    const auto frame = static_cast<long long>(_frame);
    ShieldSeen now{enemy.shieldUp, false, 0};
    if (const auto last = _shields.find(&enemy); last != _shields.end()) {
        now.cycleKnown = last->second.cycleKnown;
        now.cycleStart = last->second.cycleStart;
        if (last->second.up != now.up) {
            now.cycleKnown = true;
            now.cycleStart = frame - (now.up ? fade + away : fade);
        }
    }
    shields[&enemy] = now;
    if (now.cycleKnown)
        return static_cast<int>((frame - now.cycleStart) % ThreatForecast::kShieldCycleFrames);
    if (!now.up) return fade + away;
    return fade * (255 - enemy.shieldSprite->getOpacity()) / 255;
}

ThreatForecast::Choice AutoplayBot::forecast(const GameSence& scene, bool withShot) {
    _forecast->clear(_playerState);
    for (const ThreatForecast::Body& body : _bodies) _forecast->add(body);
    if (withShot) {
        // The shot's two bullets, as the game fires them: from beside the player, at the height
        // of its middle now plus the bullets' line.
        const float step = Bullet::kSpeed * scene.scaleFactorX * kFrameTime;
        for (int side = 0; side < 2; ++side) {
            ThreatForecast::Body bullet;
            bullet.kind = ThreatForecast::Kind::OwnBullet;
            bullet.x = side == 0 ? _playerX - kShotStart : _playerX + kShotStart;
            // Its line is held in whole units.
            bullet.y = std::round(_playerY + kShotHeight);
            bullet.halfWidth = kShotWidth * 0.5f;
            bullet.halfHeight = kShotHalfHeight;
            bullet.direction = side == 0 ? -1.0f : 1.0f;
            bullet.speed = step;
            _forecast->add(bullet);
        }
    }
    // A shot is taken only with room to spare on its way back.
    _forecast->run(kMargin, withShot ? kShotMargin : kBulletMargin);
    ThreatForecast::Choice best = _forecast->choose();
    if (withShot) return best;
    // Something that enters the column near the end of the horizon looks like it cannot be
    // jumped only because the jump over it is cut off there: only what comes a jump's length
    // before the end corners the player. Judged with the full room.
    const int jumpFrames = static_cast<int>(_jumpRise.size());
    _cornered = _forecast->choose(true).clearFrames < ThreatForecast::kHorizon - jumpFrames;
    return best;
}

ThreatForecast::Choice AutoplayBot::withLessRoom(const ThreatForecast::Choice& plan) {
    ThreatForecast::Choice best = plan;
    for (const float room : {kTightMargin, 0.0f}) {
        if (best.clearFrames >= ThreatForecast::kHorizon) break;
        _forecast->run(room, std::min(room, kBulletMargin));
        const ThreatForecast::Choice tighter = _forecast->choose();
        if (tighter.clearFrames > best.clearFrames) best = tighter;
    }
    return best;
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

bool AutoplayBot::hasTargetInLine(const GameSence& scene) const {
    const float lineY = scene.player->getPositionY() + kShotHeight;
    for (const GameObject* object : scene.gameObjects) {
        if (object->objectState != GameObject::kStateInPlay || !object->shape || !object->shape->active)
            continue;
        const float halfHeight = sizeOf(*object).height * 0.5f;
        if (std::fabs(object->getPositionY() - lineY) < halfHeight + kShotHalfHeight) return true;
    }
    return false;
}

bool AutoplayBot::hasTargetInReachOfJump(const GameSence& scene) const {
    const float apex = _jumpRise.empty() ? 0.0f : *std::max_element(_jumpRise.begin(), _jumpRise.end());
    const float low = _groundY + kShotHeight, high = low + apex;
    for (const GameObject* object : scene.gameObjects) {
        if (object->objectState != GameObject::kStateInPlay || !object->shape || !object->shape->active)
            continue;
        // Only what is worth the jump: a boss or a thrower, not a projectile passing by.
        if (object->shape->categoryBits != CollisionBits::kEnemy) continue;
        const auto* enemy = dynamic_cast<const Enemy*>(object);
        if (enemy && enemy->shieldUp) continue;
        const float halfHeight = sizeOf(*object).height * 0.5f;
        const float y = object->getPositionY();
        if (y + halfHeight + kShotHalfHeight > low && y - halfHeight - kShotHalfHeight < high) return true;
    }
    return false;
}

AutoplayBot::Climb AutoplayBot::climbing(const GameSence& scene) const {
    bool ships = false, left = false, right = false;
    const float lineY = scene.player->getPositionY() + kShotHeight;
    for (const GameObject* object : scene.gameObjects) {
        if (object->objectState != GameObject::kStateInPlay || !object->shape || !object->shape->active)
            continue;
        if (object->objectType == ObjectKind::kAlienShip) ships = true;
        if (object->objectType != ObjectKind::kParachutist) continue;
        // A drop that a bullet meets on its way out, before the edge where it would turn.
        const float x = object->getPositionX();
        const float halfHeight = sizeOf(*object).height * 0.5f;
        if (x <= 0.0f || x >= scene.winSize.width || std::fabs(object->getPositionY() - lineY) >= halfHeight)
            continue;
        (x < _playerX ? left : right) = true;
    }
    // Each of a shot's bullets must meet a drop, or it comes back.
    if (!ships) return Climb::None;
    return left && right ? Climb::Fire : Climb::Hold;
}

void AutoplayBot::noteKiller(const GameSence& scene) {
    if (!_killer.empty() || !scene.player) return;
    // The figure as it stands: a quarter of its picture's width, its height.
    struct {
        float minX, minY, maxX, maxY;
    } player{_playerX - _playerHalfWidth, scene.player->getPositionY() - _playerHalfHeight,
             _playerX + _playerHalfWidth, scene.player->getPositionY() + _playerHalfHeight};
    auto touches = [&](const GameObject& object) {
        if (!object.shape) return false;
        object.shape->preparingShapeBeforeCollision();
        const auto& box = object.shape->worldBounds();
        // A frame's motion of slack: the hit was found before this frame's steps.
        constexpr float slack = 12.0f;
        return !(box.maxX + slack < player.minX || player.maxX + slack < box.minX ||
                 box.maxY + slack < player.minY || player.maxY + slack < box.minY);
    };
    const int32_t cause = scene.getRunEndCause();
    if (cause == GameSence::kEndedByBullet) {
        for (const Bullet* bullet : scene.bullets)
            if (touches(*bullet)) {
                _killer = "own-bullet";
                _killerX = bullet->getPositionX();
                return;
            }
    }
    for (const GameObject* object : scene.gameObjects) {
        if (!touches(*object)) continue;
        const bool projectile = object->shape->categoryBits == CollisionBits::kEnemyProjectile;
        if ((cause == GameSence::kEndedByProjectile) != projectile) continue;
        _killer = killerName(*object, projectile);
        _killerX = object->getPositionX();
        return;
    }
    _killer = "unseen";
    _killerX = _playerX;
}

const char* AutoplayBot::killerName(const GameObject& object, bool projectile) {
    using namespace ObjectKind;
    if (projectile) {
        switch (object.objectType) {
        case kProjectileBall:
            return "ball-shot";
        case kProjectileStone:
            return "stone";
        case kProjectileThunder:
            return "thunder";
        case kProjectileHook:
            return "hook";
        default:
            return "projectile";
        }
    }
    switch (object.objectType) {
    case kRunner:
        return "runner";
    case kLeaper:
        return "leaper";
    case kParachutist:
        return "parachutist";
    case kBallFigure:
        return "ball-figure";
    case kTower:
        return "tower";
    case kDice:
        return "dice";
    case kCapWearer:
        return "cap-wearer";
    case kDemon:
        return "demon";
    case kBall:
        return "ball";
    case kSquare:
        return "square";
    case kStoneGiant:
        return "stone-giant";
    case kHelicopter:
        return "helicopter";
    case kBallDropper:
        return "ball-dropper";
    case kAlienShip:
        return "alien-ship";
    case kCatapult:
        return "catapult";
    case kToughRunner:
        return "tough-runner";
    case kWall:
        return "wall";
    case kDinosaur:
        return "dinosaur";
    case kPirate:
        return "pirate";
    case kShieldRunner:
        return "shield-runner";
    case kGunner:
        return "gunner";
    case kGrowingShield:
        return "growing-shield";
    case kMagnet:
        return "magnet";
    case kCloud:
        return "cloud";
    case kTank:
        return "tank";
    default:
        return "enemy";
    }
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
    ThreatForecast::Choice plan = forecast(scene, false);
    // What no jump clears is shot at: the bullets that meet it do not come back.
    const bool cornered = _cornered;
    // A shot when there is something to hit at this height (on the ground also now and then with
    // nothing in sight: enemies walk in from the edges, where the bullets go), and only when a
    // way of jumping stays clear of its bullets on their way back as of all the rest; or when
    // the shot itself clears the way, by what it hits.
    const bool cooled = _shots == 0 || _frame >= _lastShot + kShotGapFrames;
    if (scene.wave != _waveSeen) {
        // The wave's number goes up as its warning flashes.
        if (_waveSeen >= 0) _warningHoldUntil = _frame + kWarningHoldFrames;
        _waveSeen = scene.wave;
    }
    if (_onGround) _jumpShots = 0;
    // The alien ships fly higher than any shot from the ground or a jump, and their drops come
    // down on the player as they cross the middle; but every parachutist shot lifts the player
    // by a hop. Held fire climbs on hops to the ships' height and brings them down first.
    // Until the drops are in the line on both sides, a shot would come back or hop the player
    // low: none is fired.
    const Climb climb = climbing(scene);
    if (climb == Climb::Fire && cooled) {
        fire(events);
    } else if (climb == Climb::None && cooled && (_onGround || hasTargetInLine(scene) || shotKeepsRoom()) &&
               wantsToFire(scene)) {
        const ThreatForecast::Choice withShot = forecast(scene, true);
        // A boss wave's warning: what comes is not on screen yet, and bullets still out when it
        // comes may leave no way past it. Only a shot that clears the way is fired meanwhile.
        const bool warned = _frame < _warningHoldUntil;
        if ((!warned && withShot.clearFrames >= ThreatForecast::kHorizon && shotKeepsRoom()) ||
            withShot.clearFrames > plan.clearFrames ||
            (cornered && hasTargetInLine(scene) && withShot.clearFrames >= plan.clearFrames)) {
            fire(events);
            if (_onGround) {
                std::erase_if(_groundShots,
                              [this](unsigned long long at) { return at + kBurstFrames <= _frame; });
                _groundShots.push_back(_frame);
            } else {
                ++_jumpShots;
            }
            if (++_volley < kVolleyShots) {
                _nextIdleShot = _frame + kShotGapFrames;
            } else {
                _volley = 0;
                _nextIdleShot = _frame + idleBreak();
            }
            plan = withShot;
        }
    }
    if (!_onGround) return;
    // No way keeps the full room: the way that is clear with less room is still a way
    // (predictions are close to exact).
    if (plan.clearFrames < ThreatForecast::kHorizon) plan = withLessRoom(plan);
    // A jump now when the best way ahead starts with one; or to shoot something only a mid-jump
    // shot reaches (a helicopter, a cloud), when that jump stays clear of what comes.
    if (plan.jumpNow || (plan.jumpNowClear && !hasTargetInLine(scene) && hasTargetInReachOfJump(scene))) {
        tap(kJumpPoint, events);
        ++_jumps;
    }
}

bool AutoplayBot::shotKeepsRoom() const {
    if (!_onGround) {
        const float rise = _playerY - _groundY;
        return rise + kShotHeight - kShotHalfHeight - kBulletMargin > _playerHalfHeight &&
               _jumpShots < kBurstShots;
    }
    const auto recent = std::count_if(_groundShots.begin(), _groundShots.end(),
                                      [this](unsigned long long at) { return at + kBurstFrames > _frame; });
    return recent < kBurstShots;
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

bool AutoplayBot::revives(const GameSence& scene) const {
    const int wallet = DailyReward::system()->getTotalGifs() + (_gemsGiven ? 0 : _revivalGems);
    return _revivalGems > 0 && scene.runOver && !scene.runEnded && wallet >= scene.revivalPrice();
}

void AutoplayBot::reviveWithGems(const GameSence& scene, std::vector<engine::InputEvent>& events) {
    if (!revives(scene) || scene.revivalByVideo || scene.dialogLeaving || !_down.empty()) return;
    if (!_gemsGiven) {
        // The gems are bought at the first offer, so that the run is the same as without them up
        // to its first hit; a purchase comes from outside the run, so that a recording replays.
        _gemsGiven = true;
        engine::OutsideWorld::instance().post(
            {SoakPlayer::kPurchaseKind, {"gems", std::to_string(_revivalGems)}});
        return;
    }
    if (const engine::Node* button = gemsButton(scene)) tapNode(*button, events);
}

bool AutoplayBot::tapNode(const engine::Node& node, std::vector<engine::InputEvent>& events) {
    const std::optional<engine::Vec2> centre = settledCentre(node);
    if (centre) tap(*centre, events);
    return centre.has_value();
}

} // namespace desktop
