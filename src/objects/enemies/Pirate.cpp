// The pirate's walk and its hooks.
#include "objects/enemies/Pirate.h"

#include "objects/ObjectKinds.h"
#include "objects/enemies/BulletEnemy.h"
#include "ui/BaseHomeScene.h"

// Sets up an enemy that loops one walk animation and throws hooks on its own clock. initPirate has
// to run before the first throw, because update sends the hooks through the scene and throws
// nothing without one. onDestroy marks the pirate killed and starts its death, while onRemoved
// retires it.
Pirate* Pirate::create() {
    return engine::createNode<Pirate>();
}

Pirate::~Pirate() = default;

void Pirate::initPirate(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("RS2-1.png");
    initAnimation(kAnimationWalk, "RS2-", 1, 9, false, true, 0.05f);
    runAnimation(kAnimationWalk);
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    setHitPoints(levelHitPoints(level, 10, 60));
    scoreValue = levelScore(level);
    faceSide();
}

void Pirate::update(float dt) {
    timer += dt;
    if (timer >= kThrowInterval) {
        // The clock restarts from zero and drops the excess, so a step of 2.5 s gives one pair of
        // hooks, not two.
        timer = 0.0f;
        for (float drop : {15.0f, 35.0f})
            if (scene)
                scene->throwBulletFromEnemy(this, BulletEnemy::kMoveStraight, ObjectKind::kProjectileHook,
                                            {getPositionX(), getPositionY() - drop}, 0.0f);
    }
    animationUpdate(dt);
    Enemy::update(dt);
}

void Pirate::initCollision(CollisionResolver* newResolver) {
    initEnemyCollision(newResolver, 0.5f);
}

void Pirate::onFlip(bool) {}

void Pirate::onRotote(float) {}

void Pirate::actionWhenDestroyObject() {
    reportLeaving(false);
}

void Pirate::onDestroy() {
    objectState = kStateKilled;
    runDeathThenRemove();
}

void Pirate::onRemoved() {
    retire();
}
