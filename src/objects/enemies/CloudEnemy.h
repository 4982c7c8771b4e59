// The cloud (kind 28): breathes and sends a thunder strike down to the ground every 1.5 s.
#pragma once

#include "objects/enemies/Enemy.h"

class CloudEnemy : public Enemy {
public:
    static constexpr float kStrikeInterval = 1.5f;

    static CloudEnemy* create();
    ~CloudEnemy() override;

    void update(float dt) override;
    // Half the scaled content width by the scaled height.
    void initCollision(CollisionResolver* resolver) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void onDestroy() override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initCloudEnemy(int kind, int side, int level, BaseHomeScene* scene);
};
