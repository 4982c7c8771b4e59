// The wall (kind 21): drops in, holds back every enemy that walks into it once, and falls after
// 10 s or when shot down, letting them walk on.
#pragma once

#include "objects/enemies/Enemy.h"

class Wall : public Enemy {
public:
    static constexpr float kLifetime = 10.0f;

    static Wall* create();
    ~Wall() override;

    // The fall in real time, the 10 s clock; its own actions even while enemies stand still.
    void update(float dt) override;
    // Twice the scaled content width by the scaled height, with the wall bits.
    void initCollision(CollisionResolver* resolver) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void fallingToGround() override;
    void actionWhenDestroyObject() override;
    // No hit points left, finished, and every held enemy walks on.
    void onDestroy() override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initWall(int kind, int side, int level, BaseHomeScene* scene);
};
