// The run's heads-up display: the score at the top centre, the gem balance at the top left, the
// pulsing free-gem button and the pause button over the playfield.
#include "gameplay/GameSence.h"

#include <cstdio>

#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "engine/Sprite.h"
#include "platform/VideoAds.h"
#include "scenes/DailyReward.h"
#include "ui/Language.h"
#include "ui/MenuItemSpriteScale.h"

namespace {

// Builds the run's display pieces and fills the gem balance. Each add method makes its nodes,
// places them from the window's size and attaches them to the scene, the content layer or, for the
// caption, the button itself. The buttons pass their taps to handlers of the scene. The balance is
// read from the daily reward store when updateTotalGem runs, so it has to be called again after
// the store changes.
bool isVideoAdsExist() {
    return VideoAds::system()->isVideoAdsExist();
}

} // namespace

// addFreeGemButton asks through this pointer, so another function has to be assigned before that
// call to have an effect.
bool (*GameSence::videoAdsReady)() = isVideoAdsExist;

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

void GameSence::addGemDisplay() {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("gem.png");
    icon->setPosition(20.0f, winSize.height - 20.0f);
    contentLayer->addChild(icon);
    gemLabel = engine::Label::createWithTTF("", "UVNBaiSau_R.TTF", 25);
    gemLabel->setTextColor(engine::Color4B::BLACK);
    // Anchored at its top left corner, so a longer balance grows to the right, away from the icon.
    gemLabel->setAnchorPoint({0.0f, 1.0f});
    gemLabel->setPosition(2 * icon->getContentSize().width, winSize.height - 5.0f);
    contentLayer->addChild(gemLabel);
    // The label starts empty; this call must follow its creation, because updateTotalGem returns
    // at once without a label.
    updateTotalGem(nullptr);
}

void GameSence::addFreeGemButton() {
    freeGemButton = initButton("gift_btn.png", [this](engine::Ref* sender) { freeGem(sender); });
    if (!freeGemButton) return;
    const engine::Size size = freeGemButton->getContentSize();
    freeGemButton->setPosition(winSize.width * 3 / 4, winSize.height - size.height);
    engine::Label* caption = engine::Label::createWithTTF(
        getTextMuliLanguage("Free gem", "Quà Tặng", gameLanguageCode), "UVNBaiSau_R.TTF", 20);
    caption->setTextColor(engine::Color4B::BLACK);
    caption->setAnchorPoint({0.5f, 1.0f});
    // In the button's own coordinates: centred, with its top 10 below the lower edge. As a child
    // it pulses and hides with the button.
    caption->setPosition(size.width / 2, -10.0f);
    freeGemButton->addChild(caption);
    // One beat lasts 0.2 + 0.1 + 0.2 = 0.5 s. ScaleTo goes to absolute scales, so repeating it
    // does not let the size drift.
    freeGemButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::DelayTime::create(0.1f),
                                 engine::ScaleTo::create(0.2f, 1.0f))));
    // Asked once: a video that becomes ready later in the run does not bring the button back.
    freeGemButton->setVisible(videoAdsReady());
}

void GameSence::updateTotalGem(engine::Ref* /*sender*/) {
    if (!gemLabel) return;
    // Room for any 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char balance[16];
    std::snprintf(balance, sizeof balance, "%d", DailyReward::system()->getTotalGifs());
    gemLabel->setString(balance);
}
