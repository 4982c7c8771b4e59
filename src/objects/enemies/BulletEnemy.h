// Everything an enemy throws: balls, stones, hooks and the thunder strike that runs along the
// ground. Its own collision category: it hits the player, can be shot, meets enemies, never walls.
#pragma once

#include "objects/enemies/Enemy.h"

class BulletEnemy : public Enemy {
public:
    // Movement modes of move().
    static constexpr int kMoveStraight = 0; // to the target edge, at the thrower's height + offset
    static constexpr int kMoveLob = 1;      // a jump 200 ahead, 200 high, in 1 s
    static constexpr int kMoveThunder = 2;  // the thunder moves by itself
    static constexpr int kMoveUp = 3;       // straight up off the screen
    static constexpr float kSpeed = 600.0f;
    static constexpr float kLaunchY = 316.0f;
    static constexpr int32_t kAnimationStrike = 1;

    // Autoreleased. Reseeds the random generator with the current second.
    static BulletEnemy* create();
    // Where the scene starts a projectile a thrower asked for: a thunder on the ground below the
    // thrower, a stone at the thrower, anything else at `given`, or with (0, 0) given at the
    // thrower's x at the launch height.
    static engine::Vec2 startPoint(const Enemy* thrower, int moveKind, int projectileKind,
                                   engine::Vec2 given);
    BulletEnemy();
    ~BulletEnemy() override;

    // The frame animation, then the enemy base's step.
    void update(float dt) override;
    // Half the scaled content width by the scaled height, with the projectile bits.
    void initCollision(CollisionResolver* resolver) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void updateHpBar(int hp) override;
    // A thunder knocked by a bullet flies up and off the screen.
    void actionWithBullet() override;
    void onRemoved() override;

    // Kind, the thrower's side, level (unused), scene.
    void initBulletEnemy(int kind, int side, int level, BaseHomeScene* scene);
    // One flight, then onRemoved. A mode that moves nothing retires the projectile at once.
    void move(int mode, float offset);
    // The end of the thunder's strike: it lands and runs along the ground to the edge.
    void createThunderInground();
};
