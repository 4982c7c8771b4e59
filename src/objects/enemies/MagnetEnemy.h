// The magnet (kind 27): ten hits, no health bar.
#pragma once

#include "objects/enemies/Enemy.h"

// Declares an enemy that replaces the base's bar update, bullet reaction and retirement with its
// own; initMagnetEnemy must run after create to give it picture and hits.
class MagnetEnemy : public Enemy {
public:
    static MagnetEnemy* create();
    ~MagnetEnemy() override;

    void update(float dt) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void actionWhenDestroyObject() override;
    void updateHpBar(int hp) override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initMagnetEnemy(int kind, int side, int level, BaseHomeScene* scene);
};
