// What a game button reports: pressed and released.
#pragma once

class GameButtons;

class GameButtonsDelegate {
public:
    virtual ~GameButtonsDelegate() = default;

    virtual void onGameButtonDown(GameButtons*) {}
    virtual void onGameButtonUp(GameButtons*) {}
};
