// The dice (kind 3): rolls along its path; each hit shows a random face until a 6 comes up.
// Bullets never kill it; it leaves at the end of its path.
#pragma once

#include "objects/enemies/Enemy.h"

class Dice : public Enemy {
public:
    static constexpr int32_t kAnimationDeath = 2;
    static constexpr int32_t kAnimationRoll = 3;

    // Autoreleased. Reseeds the random generator with the current second.
    static Dice* create();
    Dice();
    ~Dice() override;

    void update(float dt) override;
    // The full scaled content size.
    void initCollision(CollisionResolver* resolver) override;
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    void onDestroy() override;
    // Unless a 6 shows: stops rolling and shows a random face.
    void actionWithBullet() override;
    void onRemoved() override;

    void initDice(int kind, int side, int level, BaseHomeScene* scene);

    // The face shown since the last hit; 0 while rolling.
    int face = 0;
};
