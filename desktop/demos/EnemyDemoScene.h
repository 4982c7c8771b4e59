// `vornel --demo enemies`: every enemy kind in play, a few at a time, on the game's ground line.
// Each group walks, flies or drops in as its boss wave would bring it, throws what it throws,
// and is shot at once a second by the combat rules' answers (hurt, shrink, roll the dice, flee,
// die), so its health bar, shield and death can be watched. Hit boxes are drawn over everything.
#pragma once

#include <string>
#include <vector>

#include "collision/CollisionResolver.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Vector.h"
#include "objects/GameObject.h"
#include "ui/BaseHomeScene.h"

namespace desktop {

class EnemyDemoScene : public BaseHomeScene {
public:
    static constexpr float kRoundSeconds = 8.0f;
    static constexpr float kShotInterval = 1.0f;

    static EnemyDemoScene* create();
    EnemyDemoScene();
    ~EnemyDemoScene() override;

    void onEnter() override;
    void onExit() override;
    // Collisions filed, the walk over the objects (the finished ones leave), the shots, the
    // next group when the round is over, the hit boxes.
    void update(float dt) override;

    void actionWhenDestroyObject(bool clearField) override;
    void throwEnemyFromFly(int side, Enemy* thrower) override;
    void throwBulletFromEnemy(Enemy* thrower, int moveKind, int projectileKind, engine::Vec2 position,
                              float moveParam) override;
    void wakeUpAllRunningEnemy() override;

    int round = 0;

private:
    void startRound();
    void bring(int kind, int side);
    void shootEverything();
    void drawHitBoxes();
    GameObject* play(GameObject* object, engine::Vec2 at);

    CollisionResolver resolver;
    engine::Vector<GameObject*> objects;
    engine::DrawNode* boxes = nullptr;
    engine::Label* caption = nullptr;
    float roundTimer = 0.0f;
    float shotTimer = 0.0f;
};

} // namespace desktop
