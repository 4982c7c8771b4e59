// The square enemy (kind 13): a brick that drops in and takes hits.
#pragma once

#include "objects/enemies/Enemy.h"

class SquareEnemy : public Enemy {
public:
    static SquareEnemy* create();
    ~SquareEnemy() override;

    // The fall, with its frames in the fall's time.
    void update(float dt) override;
    void fallingToGround() override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initSquareEnemy(int kind, int side, int level, BaseHomeScene* scene);
};
