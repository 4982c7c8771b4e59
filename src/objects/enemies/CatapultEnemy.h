// The catapult (kind 19): lobs a ball 200 ahead every second.
#pragma once

#include "objects/enemies/Enemy.h"

// An enemy whose own clock makes it throw while the shared base moves it along; the init method
// must run before the first update.
class CatapultEnemy : public Enemy {
public:
    // Seconds, in unscaled frame time.
    static constexpr float kThrowInterval = 1.0f;

    static CatapultEnemy* create();
    ~CatapultEnemy() override;

    void update(float dt) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void actionWhenDestroyObject() override;
    void onDestroy() override;
    void actionWithBullet() override;
    void onRemoved() override;

    void initCatapultEnemy(int kind, int side, int level, BaseHomeScene* scene);
};
