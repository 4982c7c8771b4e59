// The on-screen pad of the game and tutorial scenes: a jump button at the lower left and a fire
// button at the lower right. Jump reaches the player, fire the scene's fire hooks.
#pragma once

#include "engine/Node.h"
#include "objects/GameButtonsDelegate.h"

class BaseHomeScene;
class Player;

class GameController : public engine::Node, public GameButtonsDelegate {
public:
    static constexpr int kJumpButtonTag = 1;
    static constexpr int kFireButtonTag = 3;

    // Autoreleased, at (0, 0), without buttons until initController.
    static GameController* create();

    void setPlayer(Player* player) { this->player = player; }
    void setGameEndelss(BaseHomeScene* scene) { this->scene = scene; }
    // Enables the pad and builds both buttons, each in a menu of its own.
    void initController();
    void onGameButtonDown(GameButtons* button) override;
    void onGameButtonUp(GameButtons* button) override;
    void setEnableGameControll(bool enabled) { this->enabled = enabled; }

    // Button presses are ignored while false; releases always reach the scene.
    bool enabled = false;
    Player* player = nullptr;       // not owned
    BaseHomeScene* scene = nullptr; // not owned
};
