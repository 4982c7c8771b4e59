// The egg, the hatching and the dinosaur's walk.
#include "objects/enemies/Dinosarus.h"
#include "objects/Playfield.h"

#include <cmath>

#include "engine/ActionsInterval.h"

Dinosarus* Dinosarus::create() {
    return engine::createNode<Dinosarus>();
}

Dinosarus::~Dinosarus() = default;

void Dinosarus::initDinosarus(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("egg1.png");
    runBreathing();
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    // Starts at 19 and gains 2 every 19 levels: level 40 gives 23. The cap of 60 takes effect from
    // level 399.
    setHitPoints(levelHitPoints(level, 19, 60));
    scoreValue = levelScore(level);
    faceSide();
}

void Dinosarus::update(float dt) {
    // The returned time is tripled during the fall and drives everything below, so 1 s of falling
    // counts as 3 s towards hatching.
    const float t = stepFall(dt);
    timer += t;
    if (timer >= kHatchInterval) {
        timer = 0.0f;
        // Runs again at every interval, also after hatching. The walk is then rebuilt from the
        // current x, so its speed stays the same.
        growUp();
    }
    animationUpdate(t);
    Enemy::update(t);
}

void Dinosarus::growUp() {
    // The breath changes the x-scale while it is stepped, so it has to go before the scale is set.
    engine::safeRelease(currentAnimation);
    // The wobble stops wherever it was: the dinosaur stands at its full width.
    setScaleX(1.0f);
    initImage("Dino1.png");
    faceSide();
    setPositionY(Playfield::standOnGround(contentSize.height));
    resizeShape();
    // The bar was placed for the egg and has to move to the top of the new picture.
    if (hpBar) hpBar->setPosition(contentSize.width / 2, contentSize.height);
    initAnimation(kAnimationWalk, "Dino", 1, 5, true, true, 0.08f);
    runAnimation(kAnimationWalk);
    const engine::Vec2 goal(targetEdgeX(), getPositionY());
    // The time comes from the distance left: from x 568 to the left edge takes 11.36 s.
    pushThenRemove(engine::MoveTo::create(std::fabs(goal.x - getPositionX()) / kWalkSpeed, goal));
}

void Dinosarus::onFlip(bool) {}

void Dinosarus::onRotote(float) {}

void Dinosarus::fallingToGround() {
    // Already moving down at the start; startFall takes the landing height from the egg's picture.
    startFall(-150.0f);
}

void Dinosarus::actionWhenDestroyObject() {
    reportLeaving(false);
}

void Dinosarus::onDestroy() {
    runDeathThenRemove();
}

void Dinosarus::actionWithBullet() {
    toggleMirror();
}

void Dinosarus::onRemoved() {
    retire();
}
