// The screens the scene base and the game's scenes reach through the floor below: the home
// menu, the high-score table and the promotion's quit popup.
#include "ui/ScreenRoutes.h"

#include "app/HomeScene.h"
#include "online/PromoSystem.h"
#include "scenes/HighScore.h"
#include "ui/PopupTopLayer.h"

engine::Scene* ScreenRoutes::homeScene() {
    return HomeScene::scene();
}

engine::Node* ScreenRoutes::highScoreTable(const engine::MenuItem::Callback& closeCallback) {
    HighScore* table = HighScore::create();
    table->initHighScore(closeCallback);
    return table;
}

PopupTopLayer* ScreenRoutes::quitPopup(float scale, const engine::MenuItem::Callback& closeCallback) {
    return PromoSystem::system()->creatQuitPopup(scale, closeCallback);
}
