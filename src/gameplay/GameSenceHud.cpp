// The run's heads-up display: the score at the top centre and the buttons over the playfield.
#include "gameplay/GameSence.h"

#include "app/MenuItemSpriteScale.h"

void GameSence::addScoreLabel() {
    scoreLabel = engine::Label::createWithTTF("0", "UVNBaiSau_R.TTF", 35);
    scoreLabel->setTextColor(engine::Color4B::BLACK);
    scoreLabel->setAnchorPoint({0.5f, 0.5f});
    scoreLabel->setPosition(winSize.width / 2, winSize.height - 40.0f);
    addChild(scoreLabel);
}

void GameSence::addPauseButton() {
    MenuItemSpriteScale* pause =
        initButton("pause button.png", [this](engine::Ref* sender) { pauseButtonHandler(sender); });
    if (pause) pause->setPosition(winSize.width - 60.0f, winSize.height - 60.0f);
}
