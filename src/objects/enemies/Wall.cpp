// The wall's picture, its shape, its clock and its fall.
#include "objects/enemies/Wall.h"

#include "objects/CollisionBits.h"
#include "ui/BaseHomeScene.h"

// Runs a falling barrier that has a health bar and a limited life. Expiry and destruction end the
// same way: onRemoved forwards to onDestroy, which clears the hit points, finishes the wall and
// wakes the running enemies through the scene.
Wall* Wall::create() {
    return engine::createNode<Wall>();
}

Wall::~Wall() = default;

void Wall::initWall(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("wall1.png");
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    setHitPoints(levelHitPoints(level, 15, 60));
    scoreValue = levelScore(level);
    faceSide();
}

void Wall::update(float dt) {
    stepFall(dt);
    timer += dt;
    if (timer >= kLifetime && objectState == kStateInPlay) onRemoved();
    animationUpdate(dt);
    // Steps the wall's actions directly instead of calling Enemy::update, so they keep going while
    // enemies stand still.
    stepActions(dt);
}

void Wall::initCollision(CollisionResolver* newResolver) {
    initEnemyCollision(newResolver, 2.0f, CollisionBits::kWallMask, CollisionBits::kWall);
}

void Wall::onFlip(bool) {}

void Wall::onRotote(float) {}

void Wall::fallingToGround() {
    startFall(-150.0f);
}

void Wall::actionWhenDestroyObject() {
    reportLeaving(false);
}

void Wall::onDestroy() {
    hitPoints = 0;
    objectState = kStateFinished;
    if (scene) scene->wakeUpAllRunningEnemy();
}

void Wall::actionWithBullet() {
    toggleMirror();
}

void Wall::onRemoved() {
    // Waking the enemies must happen on expiry too, or those held by the wall would stay put.
    onDestroy();
}
