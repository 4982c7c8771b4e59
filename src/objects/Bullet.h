// The player's shot: flies out to its near edge, turns red there, crosses to the far edge and
// is removed. A hit may burst it or turn it back once.
#pragma once

#include "objects/GameObject.h"
#include "objects/ObjectKinds.h"

class Bullet : public GameObject {
public:
    // The kind the game fires.
    static constexpr int32_t kNormalKind = ObjectKind::kPlayerBullet;
    static constexpr float kSpeed = 600.0f;

    // Autoreleased, not yet initialised (initBullet).
    static Bullet* create();
    ~Bullet() override;

    // "bullet0.png" for kind 7, "ball2.png" for any other.
    void initBullet(int kind);
    // The scaled content rectangle with the player bullet bits.
    void initCollision(CollisionResolver* resolver) override;
    // Turns red while at or beyond its near edge, then steps like the object base.
    void update(float dt) override;
    // Turns the bullet back towards its far edge; at most once, never after the bounce.
    void changeDirection();
    // Out of every further collision test, and removed at the scene's next update.
    void burst();
    void onRemoved();

    // Set once the bullet touched its near edge or was turned back.
    bool bounced = false;
};
