// The enemy base and the pieces its kinds share.
#include "objects/enemies/Enemy.h"
#include "objects/Playfield.h"

#include <algorithm>

#include "collision/RectShape.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Sprite.h"
#include "ui/BaseHomeScene.h"

namespace {
constexpr int kLevelsPerCycle = 19;
constexpr float kFallAcceleration = -100.0f;
// Time in the air runs three times faster than the frame's.
constexpr float kFallTimeScale = 3.0f;
constexpr int32_t kAnimationDeath = 2;
} // namespace

Enemy* Enemy::create() {
    return engine::createNode<Enemy>();
}

Enemy::Enemy() {
    moveSpeed = 50.0f;
    objectState = kStateInPlay;
}

Enemy::~Enemy() = default;

void Enemy::update(float dt) {
    // The pushed actions are not stepped but kept, so a held enemy goes on from the same point of
    // its move once the flag is cleared.
    if (stoppedByWall) return;
    stepActions(dt);
}

void Enemy::updateHpBar(int hp) {
    // A kind without a bar, or without a maximum, shows nothing.
    if (!hpBar || maxHitPoints <= 0) return;
    // Worked out in floats to keep the fraction: 3 of 8 hit points shows 37.5 percent.
    hpBar->setPercentage(static_cast<float>(hp) * 100.0f / static_cast<float>(maxHitPoints));
}

void Enemy::initEnemy(int, int kind) {
    objectType = kind;
}

void Enemy::updateAll(float dt) {
    animationUpdate(dt);
}

void Enemy::destroy() {
    // Must come before runAnimation: without an explosion animation onDestroy runs inside that
    // call, and its newer state would be overwritten.
    objectState = kStateExploding;
    runAnimation(kAnimationExplode, engine::CallFunc::create([this] { onDestroy(); }));
}

void Enemy::forceDestroy() {
    destroy();
}

void Enemy::onHitWithCharactor() {}

void Enemy::onDestroy() {
    objectState = kStateFinished;
}

void Enemy::actionWithBullet() {}

void Enemy::onRemoved() {}

int32_t Enemy::levelHitPoints(int level, int32_t base, int32_t cap) {
    // With base 5 and cap 12, level 40 gives 2 × 2 + 5 = 9, and level 100 gives 15, cut to 12.
    return std::min(2 * (level / kLevelsPerCycle) + base, cap);
}

int32_t Enemy::levelScore(int level) {
    // The score climbs within a cycle and falls back at the start of the next: level 18 gives 180,
    // level 19 gives 2, level 40 gives 20 + 4 = 24.
    return 10 * (level % kLevelsPerCycle) + 2 * (level / kLevelsPerCycle);
}

void Enemy::setHitPoints(int32_t points) {
    hitPoints = points;
    // The maximum is kept for updateHpBar, which shows the hit points as a share of it.
    maxHitPoints = points;
}

void Enemy::keepSpawn(int kind, int newSide, BaseHomeScene* newScene) {
    scene = newScene;
    objectType = kind;
    side = newSide;
}

void Enemy::faceSide() {
    if (side == 1) setFlippedX(true);
}

void Enemy::addHealthBar(const engine::Vec2& anchor, const engine::Vec2& position) {
    hpBar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("bullet0.png"));
    hpBar->setType(engine::ProgressTimer::Type::BAR);
    hpBar->setMidpoint({0.0f, 0.5f});
    hpBar->setBarChangeRate({1.0f, 0.0f});
    hpBar->setPercentage(100.0f);
    hpBar->setAnchorPoint(anchor);
    hpBar->setPosition(position);
    addChild(hpBar);
}

void Enemy::initEnemyCollision(CollisionResolver* newResolver, float widthShare, int32_t mask,
                               int32_t category) {
    // When no rectangle was made there is no shape to mirror, so the method ends here.
    if (!initCollisionRect(newResolver, widthShare, mask, category, "Enemy")) return;
    if (moveSpeed > 0.0f && moveDirection == -1) shape->setFlipX(1.0f);
}

void Enemy::resizeShape() {
    // Takes the full scaled width, whatever widthShare the rectangle was first made with. Does
    // nothing before a shape exists.
    if (shape) shape->initRect(contentSize.width * getScaleX(), contentSize.height * getScaleY());
}

void Enemy::runAsAnimation(engine::FiniteTimeAction* action) {
    // Retained before the old one is released, so passing the action that is already current
    // doesn't destroy it.
    action->retain();
    engine::safeRelease(currentAnimation);
    currentAnimation = action;
    currentAnimation->startWithTarget(this);
}

void Enemy::runBreathing() {
    // One breath lasts 2.3 s: 1 s narrowing, 0.3 s of rest and 1 s widening. The y-scale stays at
    // 1.
    runAsAnimation(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 0.85f, 1.0f), engine::DelayTime::create(0.3f),
                                 engine::ScaleTo::create(1.0f, 1.0f))));
}

engine::CallFunc* Enemy::callOnRemoved() {
    // onRemoved is virtual, so the callback reaches the kind's own retirement even though it is
    // built here.
    return engine::CallFunc::create([this] { onRemoved(); });
}

void Enemy::pushThenRemove(engine::FiniteTimeAction* action) {
    pushAction(engine::Sequence::create(action, callOnRemoved()));
}

void Enemy::runDeathThenRemove() {
    runAnimation(kAnimationDeath, callOnRemoved());
}

void Enemy::retire() {
    // The state is set first, so whatever actionWhenDestroyObject calls already finds the enemy
    // finished.
    objectState = kStateFinished;
    actionWhenDestroyObject();
}

void Enemy::reportLeaving(bool clearField) {
    if (scene) scene->actionWhenDestroyObject(clearField);
}

void Enemy::toggleMirror() {
    setFlippedX(!isFlippedX());
}

float Enemy::targetEdgeX() const {
    return side == 1 ? 0.0f : winSize.width;
}

void Enemy::startFall(float speed) {
    // Reads the size of the current picture, so the picture must be set before the fall starts.
    fallLandingY = Playfield::standOnGround(contentSize.height);
    fallSpeed = speed;
    // The non-zero acceleration is what isFalling() tests; setting it starts the fall.
    fallAcceleration = kFallAcceleration;
}

float Enemy::stepFall(float dt) {
    if (!isFalling()) return dt;
    const float t = kFallTimeScale * dt;
    // The speed changes first and the position then moves by half of it. At speed -150 and dt 0.1,
    // t is 0.3, the speed becomes -180 and the enemy drops 27 units.
    fallSpeed += fallAcceleration * t;
    setPositionY(getPositionY() + fallSpeed * 0.5f * t);
    // Lands only on the way down, so a fall may start upwards or below the line. Clearing the
    // acceleration ends the fall; this frame still returns the tripled time, the next one plain
    // dt.
    if (fallSpeed < 0.0f && getPositionY() < fallLandingY) {
        setPositionY(fallLandingY);
        fallSpeed = 0.0f;
        fallAcceleration = 0.0f;
    }
    return t;
}
