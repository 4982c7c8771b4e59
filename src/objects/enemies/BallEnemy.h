// The big ball (kind 12): spins along its path; each hit shrinks it by a tenth and sends it
// rolling to its edge, until it is small enough to be killed.
#pragma once

#include "objects/enemies/Enemy.h"

class BallEnemy : public Enemy {
public:
    static constexpr float kRollSpeed = 200.0f;
    // Below this scale the next hit kills; above the upper one a hit changes nothing.
    static constexpr double kSmallest = 0.4;
    static constexpr double kLargest = 1.8;

    static BallEnemy* create();
    ~BallEnemy() override;

    void update(float dt) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void actionWhenDestroyObject() override;
    // Finished, and the scene learns the boss left.
    void onDestroy() override;
    // Shrinks by 0.1 and rolls to its edge along the ground.
    void actionWithBullet() override;
    void onRemoved() override;

    void initBallEnemy(int kind, int side, int level, BaseHomeScene* scene);
};
