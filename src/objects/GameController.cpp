// The pad: two buttons, each in a menu of its own so that each tracks its own touch.
#include "objects/GameController.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "objects/GameButtons.h"
#include "objects/Player.h"
#include "ui/BaseHomeScene.h"

GameController* GameController::create() {
    return engine::createNode<GameController>();
}

void GameController::initController() {
    enabled = true;
    const float width = engine::Director::getInstance()->getWinSize().width;
    struct ButtonPlace {
        const char* frame;
        engine::Vec2 position;
        int tag;
    };
    const ButtonPlace places[] = {
        {"jump button.png", {120.0f, 190.0f}, kJumpButtonTag},
        {"fire button.png", {width - 120.0f, 190.0f}, kFireButtonTag},
    };
    for (const ButtonPlace& place : places) {
        GameButtons* button = GameButtons::buttonCreateWithFrameName(place.frame, nullptr);
        if (!button) {
            engine::debugLog("GameController: no button from \"%s\"", place.frame);
            continue;
        }
        button->setGameDelegate(this);
        button->setScale(1.2f);
        button->setOpacity(160);
        button->setPosition(place.position);
        button->setTag(place.tag);
        engine::Menu* menu = engine::Menu::create({button});
        menu->setPosition(engine::Vec2::ZERO);
        addChild(menu);
    }
}

void GameController::onGameButtonDown(GameButtons* button) {
    if (!button) return;
    if (!enabled) {
        // The pad's buttons still take the touch: the scene hears of it as of a tap elsewhere.
        if (scene) scene->onControllerPressedWhileOff();
        return;
    }
    if (button->getTag() == kJumpButtonTag) {
        if (player) player->jump();
    } else if (button->getTag() == kFireButtonTag) {
        if (scene) scene->onControllerFireButtonDown();
    }
}

void GameController::onGameButtonUp(GameButtons* button) {
    // A release gets through even while the pad is off: the scene would hold fire for ever.
    if (!button) return;
    if (button->getTag() == kFireButtonTag && scene) scene->onControllerFireButtonUp();
}
