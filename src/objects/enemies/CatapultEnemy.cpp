// The catapult's picture and its throws.
#include "objects/enemies/CatapultEnemy.h"

#include "objects/ObjectKinds.h"
#include "objects/enemies/BulletEnemy.h"
#include "ui/BaseHomeScene.h"

CatapultEnemy* CatapultEnemy::create() {
    return engine::createNode<CatapultEnemy>();
}

CatapultEnemy::~CatapultEnemy() = default;

void CatapultEnemy::initCatapultEnemy(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    initImage("catapult_1.png");
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    // Starts at 30 and gains 2 every 19 levels; the cap of 60 is reached at level 285.
    setHitPoints(levelHitPoints(level, 30, 60));
    scoreValue = levelScore(level);
    faceSide();
}

void CatapultEnemy::update(float dt) {
    timer += dt;
    if (timer >= kThrowInterval) {
        // Reset to zero, so the time past the interval is dropped and the next throw counts from
        // this frame. The clock runs on while a wall holds the catapult.
        timer = 0.0f;
        // Gives its own x at the launch height as an explicit start point. Without a scene the
        // throw is skipped, but the clock has already restarted.
        if (scene)
            scene->throwBulletFromEnemy(this, BulletEnemy::kMoveLob, ObjectKind::kProjectileBall,
                                        {getPositionX(), BulletEnemy::kLaunchY}, 0.0f);
    }
    animationUpdate(dt);
    Enemy::update(dt);
}

void CatapultEnemy::onFlip(bool) {}

void CatapultEnemy::onRotote(float) {}

void CatapultEnemy::actionWhenDestroyObject() {
    reportLeaving(false);
}

void CatapultEnemy::onDestroy() {
    // The state is killed while the death runs; onRemoved then turns it into finished and reports
    // to the scene through retire().
    objectState = kStateKilled;
    runDeathThenRemove();
}

void CatapultEnemy::actionWithBullet() {
    toggleMirror();
}

void CatapultEnemy::onRemoved() {
    retire();
}
