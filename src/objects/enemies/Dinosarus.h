// The dinosaur (kind 22): drops in as a wobbling egg, hatches every 7 s and walks off its edge.
#pragma once

#include "objects/enemies/Enemy.h"

class Dinosarus : public Enemy {
public:
    static constexpr int32_t kAnimationWalk = 0;
    static constexpr float kHatchInterval = 7.0f;
    static constexpr float kWalkSpeed = 50.0f;

    static Dinosarus* create();
    ~Dinosarus() override;

    // The fall, the hatching clock (in the fall's time), the frame animation, the actions.
    void update(float dt) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void fallingToGround() override;
    void actionWhenDestroyObject() override;
    void onDestroy() override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initDinosarus(int kind, int side, int level, BaseHomeScene* scene);
    // Out of the egg: stands on the ground and walks to its edge, then retires.
    void growUp();
};
