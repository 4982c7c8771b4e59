// The ball's spin, its shrinking and its roll.
#include "objects/enemies/BallEnemy.h"
#include "objects/Playfield.h"

#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "objects/PathPoint.h"

BallEnemy* BallEnemy::create() {
    return engine::createNode<BallEnemy>();
}

BallEnemy::~BallEnemy() = default;

void BallEnemy::initBallEnemy(int kind, int newSide, int, BaseHomeScene* newScene) {
    // The level parameter is unnamed because it changes nothing: the ball has 1 hit point and is
    // worth 1 point at every level.
    keepSpawn(kind, newSide, newScene);
    initImage("bigball1.png");
    // One full turn a second. It runs as the current animation, not as a pushed action, so the
    // roll can be replaced without ending the spin.
    runAsAnimation(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
    setHitPoints(1);
    scoreValue = 1;
    faceSide();
}

void BallEnemy::update(float dt) {
    animationUpdate(dt);
    Enemy::update(dt);
}

void BallEnemy::onFlip(bool) {}

void BallEnemy::onRotote(float) {}

void BallEnemy::actionWhenDestroyObject() {
    reportLeaving(false);
}

void BallEnemy::onDestroy() {
    onRemoved();
}

void BallEnemy::actionWithBullet() {
    const double scale = getScale();
    if (scale < kSmallest || scale > kLargest) return;
    setScale(getScale() - 0.1f);
    // Must follow setScale, since the rectangle is measured from the current scale.
    resizeShape();
    // The centre sinks as the ball shrinks: a picture 100 high at scale 0.9 rolls at 296 + 45 =
    // 341.
    const float groundY = Playfield::standOnGround(contentSize.height * getScaleY());
    float edgeX = winSize.width;
    if (side == 1) {
        pathReversed = false;
        edgeX = 0.0f;
    }
    applyPathMoveToEnemy({pointToString(getPositionX(), groundY), pointToString(edgeX, groundY)},
                         scaleFactorX, kRollSpeed, 0.0f);
}

void BallEnemy::onRemoved() {
    retire();
}
