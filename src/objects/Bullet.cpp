// The player's shot: the turn at the near edge and the turn back after a hit.
#include "objects/Bullet.h"

#include <algorithm>

#include "collision/RectShape.h"
#include "objects/CollisionBits.h"
#include "objects/PathPoint.h"

Bullet* Bullet::create() {
    return engine::createNode<Bullet>();
}

Bullet::~Bullet() = default;

void Bullet::initBullet(int kind) {
    objectType = kind;
    initAnimation(kAnimationExplode, "bullet", 0, 0, false, false, 0.1f);
    initImage(kind == kNormalKind ? "bullet0.png" : "ball2.png");
}

void Bullet::initCollision(CollisionResolver* newResolver) {
    initCollisionRect(newResolver, 1.0f, CollisionBits::kPlayerBulletMask, CollisionBits::kPlayerBullet,
                      "Bullet");
}

void Bullet::update(float dt) {
    const float x = getPositionX();
    if ((side == 0 && x <= contentSize.width) || (side == 1 && x >= winSize.width - contentSize.width)) {
        setSpriteFrame("bullet1.png");
        bounced = true;
    }
    GameObject::update(dt);
}

void Bullet::changeDirection() {
    if (bounced || objectState == kStateFinished) return;
    bounced = true;
    // Tag 0 marks the path movements; anything else pushed stays.
    for (auto it = actions.begin(); it != actions.end();) {
        if ((*it)->getTag() == 0) {
            (*it)->release();
            it = actions.erase(it);
        } else {
            ++it;
        }
    }
    setSpriteFrame("bullet1.png");
    const float y = getPositionY();
    // Straight for the far edge, where the flight would have ended anyway.
    const float farX = side == 1 ? 0.0f : winSize.width;
    applyPathMoveToEnemy({pointToString(getPositionX(), y), pointToString(farX, y)}, getScaleX(), kSpeed,
                         0.0f);
}

void Bullet::burst() {
    if (shape) shape->active = false;
    onRemoved();
}

void Bullet::onRemoved() {
    objectState = kStateFinished;
}
