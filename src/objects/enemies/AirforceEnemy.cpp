// The flying enemies' pictures and their drop rhythms.
#include "objects/enemies/AirforceEnemy.h"

#include <cmath>
#include <cstdint>

#include "objects/ObjectKinds.h"
#include "ui/BaseHomeScene.h"

namespace {
// Kind 17 keeps this far from the centre line before it drops.
constexpr float kQuietHalfWidth = 50.0f;
} // namespace

AirforceEnemy* AirforceEnemy::create() {
    return engine::createNode<AirforceEnemy>();
}

AirforceEnemy::~AirforceEnemy() = default;

// The kind chooses the picture and the hit points, while the flying animation gets the same id for
// each, so one runAnimation call serves them all. At level 40 the alien ship gets 2 × 2 + 4 = 8
// hit points and the others 9.
void AirforceEnemy::initAirforceEnemy(int kind, int newSide, int level, BaseHomeScene* newScene) {
    keepSpawn(kind, newSide, newScene);
    if (kind == ObjectKind::kAlienShip) {
        initImage("alien ship00.png");
        initAnimation(kAnimationFly, "alien ship0", 0, 2, false, true, 0.1f);
        // INT32_MAX as the cap lets the hit points go on growing by 2 every 19 levels; the other
        // kinds stop at 12, reached at level 76.
        setHitPoints(levelHitPoints(level, 4, INT32_MAX));
    } else {
        initImage("heli01.png");
        initAnimation(kAnimationFly, "heli0", 1, 4, false, true, 0.1f);
        setHitPoints(levelHitPoints(level, 5, 12));
    }
    runAnimation(kAnimationFly);
    addHealthBar({0.5f, 0.0f}, {contentSize.width / 2, contentSize.height});
    scoreValue = levelScore(level);
    faceSide();
}

void AirforceEnemy::update(float dt) {
    timer += dt;
    const auto drop = [this] {
        if (scene) scene->throwEnemyFromFly(side, this);
    };
    switch (objectType) {
    case ObjectKind::kHelicopter:
        // Subtracted, not reset, so that the drops keep an exact rhythm.
        if (timer >= 0.5f) {
            // A timer of 0.52 keeps 0.02 for the next drop. A frame longer than the interval still
            // drops once, and the rest is worked off in the frames that follow.
            timer -= 0.5f;
            drop();
        }
        break;
    case ObjectKind::kBallDropper:
        // On a field 1136 wide nothing drops between x 518 and 618. The timer keeps growing there,
        // so the overdue drop comes on the first frame outside the band.
        if (timer >= 1.9f && std::fabs(getPositionX() - winSize.width / 2) > kQuietHalfWidth) {
            timer = 0.0f;
            drop();
        }
        break;
    case ObjectKind::kAlienShip:
        if (timer >= 0.3f) {
            timer -= 0.3f;
            drop();
        }
        break;
    default:
        break;
    }
    // The drop clock and the animation run before the base step, so a wall that holds the enemy
    // stops its movement but neither of these.
    animationUpdate(dt);
    Enemy::update(dt);
}

void AirforceEnemy::initCollision(CollisionResolver* newResolver) {
    initEnemyCollision(newResolver, 0.5f);
}

void AirforceEnemy::onFlip(bool) {}

void AirforceEnemy::onRotote(float) {}

void AirforceEnemy::actionWhenDestroyObject() {
    reportLeaving(false);
}

void AirforceEnemy::onDestroy() {
    // Set before the death runs, because onRemoved may be called at once and then moves the state
    // on to finished.
    objectState = kStateKilled;
    runDeathThenRemove();
}

void AirforceEnemy::actionWithBullet() {
    toggleMirror();
}

void AirforceEnemy::onRemoved() {
    retire();
}
