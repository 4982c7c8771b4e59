// The pirate (kind 23): throws two hooks every second.
#pragma once

#include "objects/enemies/Enemy.h"

class Pirate : public Enemy {
public:
    static constexpr int32_t kAnimationWalk = 0;
    static constexpr float kThrowInterval = 1.0f;

    static Pirate* create();
    ~Pirate() override;

    void update(float dt) override;
    // Half the scaled content width by the scaled height.
    void initCollision(CollisionResolver* resolver) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void actionWhenDestroyObject() override;
    void onDestroy() override;
    void onRemoved() override;

    void initPirate(int kind, int side, int level, BaseHomeScene* scene);
};
