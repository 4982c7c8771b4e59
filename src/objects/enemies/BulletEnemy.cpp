// The enemy projectiles: pictures by kind, the flights of the movement modes, the thunder's run.
#include "objects/enemies/BulletEnemy.h"
#include "objects/Playfield.h"

#include <cmath>
#include <cstdlib>

#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "objects/CollisionBits.h"
#include "objects/ObjectKinds.h"

namespace {
constexpr float kLobDistance = 200.0f;
constexpr float kLobHeight = 200.0f;
constexpr float kKnockSideways = 50.0f;

// Seconds to cover the way from `from` to `to` at `speed`; a negative speed (a mirrored scale)
// counts by its size.
float flightTime(const engine::Vec2& from, const engine::Vec2& to, float speed) {
    return std::fabs(from.distance(to) / speed);
}
} // namespace

BulletEnemy* BulletEnemy::create() {
    return engine::createNode<BulletEnemy>();
}

// The order of the tests decides: the thunder mode wins over the projectile kind, and the kind
// over the given point. A given point of exactly (0, 0) counts as not given.
engine::Vec2 BulletEnemy::startPoint(const Enemy* thrower, int moveKind, int projectileKind,
                                     engine::Vec2 given) {
    // Half the thrower's unscaled height goes above the ground line, so under a thrower 80 high
    // the strike starts at 296 + 40 = 336.
    if (moveKind == kMoveThunder)
        return {thrower->getPositionX(), Playfield::standOnGround(thrower->getContentSize().height)};
    if (projectileKind == ObjectKind::kProjectileStone) return thrower->getPosition();
    if (given == engine::Vec2::ZERO) return {thrower->getPositionX(), kLaunchY};
    return given;
}

BulletEnemy::BulletEnemy() {
    srand48(static_cast<long>(engine::Clock::nowSeconds()));
}

BulletEnemy::~BulletEnemy() = default;

void BulletEnemy::initBulletEnemy(int kind, int newSide, int, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    // A whole number from 50 to 99. The flights below don't use it, they take their time from
    // kSpeed; initEnemyCollision only asks whether it is above zero.
    moveSpeed = static_cast<float>(50 + lrand48() % 50);
    hitPoints = 1;
    // Kinds without a case below keep this picture.
    initImage("anime_0.png");
    switch (kind) {
    case ObjectKind::kProjectileBall:
        initImage("ball1.png");
        break;
    case ObjectKind::kProjectileHook:
        initImage("hook.png");
        break;
    case ObjectKind::kProjectileStone:
        scoreValue = 0;
        initImage("bulletstone1.png");
        runAsAnimation(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
        break;
    case ObjectKind::kProjectileThunder:
        scoreValue = 0;
        initImage("thunder_1.png");
        initAnimation(kAnimationStrike, "thunder_", 1, 9, false, false, 0.1f);
        // The end of the strike starts the run along the ground, so a thunder gets its movement
        // from this callback and not from move().
        runAnimation(kAnimationStrike, engine::CallFunc::create([this] { createThunderInground(); }));
        break;
    default:
        break;
    }
    faceSide();
}

void BulletEnemy::update(float dt) {
    animationUpdate(dt);
    Enemy::update(dt);
}

void BulletEnemy::initCollision(CollisionResolver* newResolver) {
    // Passes the projectile mask and category in place of the enemy defaults of
    // initEnemyCollision.
    initEnemyCollision(newResolver, 0.5f, CollisionBits::kEnemyProjectileMask,
                       CollisionBits::kEnemyProjectile);
}

void BulletEnemy::onFlip(bool) {}

void BulletEnemy::onRotote(float) {}

void BulletEnemy::updateHpBar(int) {}

void BulletEnemy::move(int mode, float offset) {
    const engine::Vec2 from = getPosition();
    // The x-scale changes the speed: at 0.5 a projectile flies 300 units a second. A mirrored,
    // negative scale is evened out in flightTime.
    const float speed = getScaleX() * kSpeed;
    switch (mode) {
    case kMoveStraight: {
        // The time is taken from the slanted distance, so the speed is the same whatever the
        // offset. From (600, 316) to the left edge with offset 0 at 600 units a second takes 1 s.
        const engine::Vec2 to(targetEdgeX(), from.y + offset);
        pushThenRemove(engine::MoveTo::create(flightTime(from, to, speed), to));
        return;
    }
    case kMoveLob:
        // Lands at the height it started from, 200 units further towards the target edge. The
        // flight lasts 1 s whatever the scale, as speed is not used here.
        pushThenRemove(
            engine::JumpBy::create(1.0f, {side == 1 ? -kLobDistance : kLobDistance, 0.0f}, kLobHeight, 1));
        return;
    case kMoveUp: {
        const engine::Vec2 to(from.x, winSize.height);
        pushThenRemove(engine::MoveTo::create(flightTime(from, to, speed), to));
        return;
    }
    case kMoveThunder:
        // Leaves the thunder in play without an action until its strike ends. Another kind sent in
        // this mode goes on to the retirement below.
        if (objectType == ObjectKind::kProjectileThunder) return;
        break;
    default:
        break;
    }
    // Nothing would ever move it off the field.
    engine::debugLog("BulletEnemy: kind %d cannot fly in mode %d, retired", objectType, mode);
    onRemoved();
}

// Called once the strike animation has ended. Before that the thunder may have been knocked away
// by actionWithBullet.
void BulletEnemy::createThunderInground() {
    // Knocked off the top before the strike ended: it stays retired.
    if (objectState == kStateFinished || objectState == kStateRemoved) return;
    initImage("thunder_10.png");
    faceSide();
    // The standing height and the rectangle depend on the size of the new picture, so both come
    // after initImage.
    setPositionY(Playfield::standOnGround(contentSize.height));
    resizeShape();
    if (shape) setActive(true);
    const engine::Vec2 to(targetEdgeX(), getPositionY());
    // Uses the plain kSpeed without the scale: from x 900 to the left edge takes 1.5 s.
    pushThenRemove(engine::MoveTo::create(flightTime(getPosition(), to, kSpeed), to));
}

void BulletEnemy::actionWithBullet() {
    // The knock goes against the direction of travel: a projectile of side 1 heads for x 0 and is
    // pushed 50 to the right while it rises.
    const engine::Vec2 to(getPositionX() + (side == 1 ? kKnockSideways : -kKnockSideways), winSize.height);
    pushThenRemove(engine::MoveTo::create(flightTime(getPosition(), to, kSpeed), to));
}

void BulletEnemy::onRemoved() {
    // Only marks the projectile finished. Unlike retire() it doesn't call actionWhenDestroyObject,
    // so the end of a projectile isn't reported as an enemy leaving.
    objectState = kStateFinished;
}
