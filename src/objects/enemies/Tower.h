// The tower (kind 2): drops in, launches a ball straight up whenever it is hit, and after 10 s
// retires and may clear the field.
#pragma once

#include "objects/enemies/Enemy.h"

class Tower : public Enemy {
public:
    static constexpr int32_t kAnimationDeath = 2;
    static constexpr float kLifetime = 10.0f;

    static Tower* create();
    ~Tower() override;

    // The fall (its frames in the fall's time), the 10 s clock in real time.
    void update(float dt) override;
    void fallingToGround() override;
    void actionWhenDestroyObject() override;
    void onDestroy() override;
    // Launches a ball straight up; the tower is not hurt.
    void actionWithBullet() override;
    void onRemoved() override;

    void initTower(int kind, int side, int level, BaseHomeScene* scene);
};
