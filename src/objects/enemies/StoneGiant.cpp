// The stone giant's walk, its throws and its death.
#include "objects/enemies/StoneGiant.h"

#include <cstdlib>

#include "engine/ActionsInstant.h"
#include "objects/ObjectKinds.h"
#include "objects/enemies/BulletEnemy.h"
#include "ui/BaseHomeScene.h"

// Runs a walking enemy that alternates between a looping walk and a short throw. When the clock is
// due, update starts the throw animation, and the callback at its end calls throwStone, which
// launches the stone and goes back to walking. onDestroy sets the killed state, which stops
// further throws from starting.
StoneGiant* StoneGiant::create() {
    return engine::createNode<StoneGiant>();
}

StoneGiant::~StoneGiant() = default;

void StoneGiant::initStoneGiant(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    // Gives a speed of 20 to 24.
    moveSpeed = static_cast<float>(20 + lrand48() % 5);
    initImage("stone giant walking0.png");
    initAnimation(kAnimationWalk, "stone giant walking", 0, 9, true, true, 0.08f);
    initAnimation(kAnimationThrow, "stonegiant animation", 0, 2, false, false, 0.08f);
    initAnimation(kAnimationDeath, "die1_", 1, 3, false, false, 0.1f);
    runAnimation(kAnimationWalk);
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    setHitPoints(levelHitPoints(level, 10, 60));
    scoreValue = levelScore(level);
    faceSide();
}

void StoneGiant::update(float dt) {
    timer += dt;
    // The state test keeps a new throw from replacing the death animation of a killed giant.
    if (timer >= kThrowInterval && objectState != kStateKilled) {
        // Restarts as the throw begins, so the throw's own frames count towards the next interval.
        timer = 0.0f;
        runAnimation(kAnimationThrow, engine::CallFunc::create([this] { throwStone(); }));
    }
    animationUpdate(dt);
    Enemy::update(dt);
}

void StoneGiant::throwStone() {
    if (scene)
        scene->throwBulletFromEnemy(this, BulletEnemy::kMoveStraight, ObjectKind::kProjectileStone,
                                    getPosition(), 0.0f);
    // The throw animation does not loop, so the walk has to be started again here, even when there
    // was no scene to take the stone.
    runAnimation(kAnimationWalk);
}

void StoneGiant::onFlip(bool) {}

void StoneGiant::onRotote(float) {}

void StoneGiant::actionWhenDestroyObject() {
    reportLeaving(false);
}

void StoneGiant::onDestroy() {
    objectState = kStateKilled;
    runDeathThenRemove();
}

void StoneGiant::actionWithBullet() {
    toggleMirror();
}

void StoneGiant::onRemoved() {
    retire();
}
