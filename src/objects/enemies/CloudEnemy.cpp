// The cloud's look and its strikes.
#include "objects/enemies/CloudEnemy.h"

#include <cstdio>
#include <cstdlib>

#include "objects/ObjectKinds.h"
#include "objects/enemies/BulletEnemy.h"
#include "ui/BaseHomeScene.h"

CloudEnemy* CloudEnemy::create() {
    return engine::createNode<CloudEnemy>();
}

CloudEnemy::~CloudEnemy() = default;

void CloudEnemy::initCloudEnemy(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    char name[32];
    // Picks one of two pictures, "cloud 1.png" or "cloud 2.png", at random.
    std::snprintf(name, sizeof name, "cloud %d.png", static_cast<int>(1 + lrand48() % 2));
    initImage(name);
    runBreathing();
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    // Starts at 3 and gains 2 every 19 levels: level 40 gives 7. The cap of 60 takes effect from
    // level 551.
    setHitPoints(levelHitPoints(level, 3, 60));
    scoreValue = levelScore(level);
    faceSide();
}

void CloudEnemy::update(float dt) {
    timer += dt;
    if (timer >= kStrikeInterval) {
        timer = 0.0f;
        // The scene puts the strike on the ground below the cloud.
        if (scene)
            scene->throwBulletFromEnemy(this, BulletEnemy::kMoveThunder, ObjectKind::kProjectileThunder,
                                        engine::Vec2::ZERO, 0.0f);
    }
    // Steps the breath, which is the current animation, so the cloud goes on breathing while a
    // wall holds it.
    animationUpdate(dt);
    Enemy::update(dt);
}

void CloudEnemy::initCollision(CollisionResolver* newResolver) {
    initEnemyCollision(newResolver, 0.5f);
}

void CloudEnemy::onFlip(bool) {}

void CloudEnemy::onRotote(float) {}

void CloudEnemy::onDestroy() {
    // Leaves objectState alone until onRemoved marks the cloud finished.
    runDeathThenRemove();
}

void CloudEnemy::actionWithBullet() {
    toggleMirror();
}

void CloudEnemy::onRemoved() {
    // Sets the state directly and doesn't go through retire(), so no actionWhenDestroyObject call
    // follows.
    objectState = kStateFinished;
}
