// The dice's roll and faces.
#include "objects/enemies/Dice.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Clock.h"

// Rolls through its six faces until a hit stops it, after which each hit draws a new face until a
// 6 is shown. The face number is the state that decides this: once it is 6, further hits return
// early. Leaving only marks the dice finished and does not report to the scene.
Dice* Dice::create() {
    return engine::createNode<Dice>();
}

Dice::Dice() {
    srand48(static_cast<long>(engine::Clock::nowSeconds()));
}

Dice::~Dice() = default;

void Dice::initDice(int kind, int newSide, int, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("dice 1.png");
    initAnimation(kAnimationRoll, "dice ", 1, 6, false, true, 0.1f);
    runAnimation(kAnimationRoll);
    // Hung from its top centre, half its own height and 5 more above the picture.
    addHealthBar({0.5f, 1.0f}, {contentSize.width / 2, contentSize.height});
    hpBar->setPositionY(contentSize.height + hpBar->getContentSize().height / 2 + 5);
    // Fixed at every level, unlike the kinds that grow by cycles.
    setHitPoints(17);
    scoreValue = 17;
    faceSide();
}

void Dice::update(float dt) {
    animationUpdate(dt);
    Enemy::update(dt);
}

void Dice::initCollision(CollisionResolver* newResolver) {
    initEnemyCollision(newResolver, 1.0f);
}

void Dice::onFlip(bool) {}

void Dice::onRotote(float) {}

void Dice::onDestroy() {
    objectState = kStateKilled;
    runDeathThenRemove();
}

void Dice::actionWithBullet() {
    if (face == 6) return;
    // The roll has to go first, or its next frame would replace the face chosen below.
    engine::safeRelease(currentAnimation);
    face = static_cast<int>(1 + lrand48() % 6);
    char name[32];
    std::snprintf(name, sizeof name, "dice %d.png", face);
    setSpriteFrame(name);
}

void Dice::onRemoved() {
    objectState = kStateFinished;
}
