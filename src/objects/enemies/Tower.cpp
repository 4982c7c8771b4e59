// The tower's picture, clock and launches.
#include "objects/enemies/Tower.h"

#include "objects/ObjectKinds.h"
#include "objects/enemies/BulletEnemy.h"
#include "ui/BaseHomeScene.h"

// Runs a falling enemy with a limited life that answers bullet hits by launching a ball. Its level
// argument is ignored: hit points and score are both 1. Expiry goes through onRemoved, which
// finishes the tower and reports it to the scene.
Tower* Tower::create() {
    return engine::createNode<Tower>();
}

Tower::~Tower() = default;

void Tower::initTower(int kind, int newSide, int, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("tower1.png");
    setHitPoints(1);
    scoreValue = 1;
    faceSide();
}

void Tower::update(float dt) {
    const float t = stepFall(dt);
    // Counts the raw step, so time spent falling also uses up the lifetime.
    timer += dt;
    // The state test lets the expiry happen once, since onRemoved moves the tower out of play.
    if (timer >= kLifetime && objectState == kStateInPlay) onRemoved();
    animationUpdate(t);
    Enemy::update(t);
}

void Tower::fallingToGround() {
    startFall(-100.0f);
}

void Tower::actionWhenDestroyObject() {
    reportLeaving(true);
}

void Tower::onDestroy() {
    objectState = kStateKilled;
    runDeathThenRemove();
}

void Tower::actionWithBullet() {
    // The scene starts the ball at the tower's x, at its launch height.
    if (scene)
        scene->throwBulletFromEnemy(this, BulletEnemy::kMoveUp, ObjectKind::kProjectileBall,
                                    engine::Vec2::ZERO, 0.0f);
}

void Tower::onRemoved() {
    objectState = kStateFinished;
    reportLeaving(true);
}
