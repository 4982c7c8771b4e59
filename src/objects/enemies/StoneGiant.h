// The stone giant (kind 14): walks its path and throws a stone every second.
#pragma once

#include "objects/enemies/Enemy.h"

class StoneGiant : public Enemy {
public:
    static constexpr int32_t kAnimationWalk = 0;
    static constexpr int32_t kAnimationThrow = 1;
    static constexpr int32_t kAnimationDeath = 2;
    static constexpr float kThrowInterval = 1.0f;

    static StoneGiant* create();
    ~StoneGiant() override;

    // Every second, unless dying: the throw animation, then a stone.
    void update(float dt) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void actionWhenDestroyObject() override;
    void onDestroy() override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initStoneGiant(int kind, int side, int level, BaseHomeScene* scene);
    // Asks the scene for a stone from the giant's position and walks on.
    void throwStone();
};
