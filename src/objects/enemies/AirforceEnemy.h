// The flying enemies that drop others: the helicopter (kind 16) drops runners, its twin (17)
// ball figures away from the centre line, the alien ship (18) parachutists.
#pragma once

#include "objects/enemies/Enemy.h"

class AirforceEnemy : public Enemy {
public:
    static constexpr int32_t kAnimationFly = 3;

    static AirforceEnemy* create();
    ~AirforceEnemy() override;

    // The kind's drop clock, the frame animation, the pushed actions.
    void update(float dt) override;
    // Half the scaled content width by the scaled height.
    void initCollision(CollisionResolver* resolver) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void actionWhenDestroyObject() override;
    void onDestroy() override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initAirforceEnemy(int kind, int side, int level, BaseHomeScene* scene);
};
