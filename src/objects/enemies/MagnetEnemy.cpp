// The magnet's picture and hits.
#include "objects/enemies/MagnetEnemy.h"

// Sets up a fixed ten-hit target whose hits, score and picture ignore the level. Each frame the
// picture animation steps before the base update, so it keeps playing while a wall freezes the
// pushed actions. onRemoved only marks it finished.
MagnetEnemy* MagnetEnemy::create() {
    return engine::createNode<MagnetEnemy>();
}

MagnetEnemy::~MagnetEnemy() = default;

void MagnetEnemy::initMagnetEnemy(int kind, int newSide, int, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("magnet1.png");
    setHitPoints(10);
    scoreValue = 1;
    faceSide();
}

void MagnetEnemy::update(float dt) {
    animationUpdate(dt);
    Enemy::update(dt);
}

void MagnetEnemy::onFlip(bool) {}

void MagnetEnemy::onRotote(float) {}

void MagnetEnemy::actionWhenDestroyObject() {
    reportLeaving(false);
}

void MagnetEnemy::updateHpBar(int) {}

void MagnetEnemy::actionWithBullet() {
    toggleMirror();
}

void MagnetEnemy::onRemoved() {
    objectState = kStateFinished;
}
