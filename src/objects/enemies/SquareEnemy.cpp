// The square enemy's picture and fall.
#include "objects/enemies/SquareEnemy.h"

// Sets up a brick with a health bar and lets it fall. The time that stepFall returns, not the raw
// step, drives both the frames and the base update. onRemoved only marks the brick finished, and a
// bullet hit triggers no extra action.
SquareEnemy* SquareEnemy::create() {
    return engine::createNode<SquareEnemy>();
}

SquareEnemy::~SquareEnemy() = default;

void SquareEnemy::initSquareEnemy(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("brick1.png");
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    setHitPoints(levelHitPoints(level, 10, 50));
    scoreValue = levelScore(level);
    faceSide();
}

void SquareEnemy::update(float dt) {
    const float t = stepFall(dt);
    animationUpdate(t);
    Enemy::update(t);
}

void SquareEnemy::fallingToGround() {
    startFall(-100.0f);
}

void SquareEnemy::actionWithBullet() {}

void SquareEnemy::onRemoved() {
    objectState = kStateFinished;
}
