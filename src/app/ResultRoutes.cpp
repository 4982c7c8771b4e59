// The scenes the result board leads to: the home menu and a new run.
#include "app/HomeScene.h"
#include "gameplay/GameSence.h"
#include "scenes/ResultScene.h"

engine::Scene* ResultRoutes::homeScene() {
    return HomeScene::scene();
}

engine::Scene* ResultRoutes::newRun(int32_t level, int32_t points) {
    _GameData data;
    data.level = level;
    data.points = points;
    return GameSence::create(data);
}
