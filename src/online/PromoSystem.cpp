// The quit popup: quit, rate and close buttons over a dimmed backdrop.
#include "online/PromoSystem.h"

#include "app/MenuItemSpriteScale.h"
#include "engine/ActionEase.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "platform/FBSystem.h"
#include "scenes/PopupTopLayer.h"

PromoSystem* PromoSystem::system() {
    static PromoSystem* instance = new PromoSystem();
    return instance;
}

PopupTopLayer* PromoSystem::creatQuitPopup(float /*scale*/, const engine::MenuItem::Callback& closeCallback) {
    const float w = engine::Director::getInstance()->getWinSize().width;

    PopupTopLayer* popup = PopupTopLayer::create(engine::Color4B(0, 0, 0, 200));
    popup->setPosition(engine::Vec2::ZERO);
    engine::LayerColor* inner = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    inner->setPosition(engine::Vec2::ZERO);
    popup->addChild(inner);

    MenuItemSpriteScale* quit = MenuItemSpriteScale::create(
        "quit_qc.png", 0.95f, [this](engine::Ref* sender) { exitButtonHandler(sender); });
    quit->setPosition(w / 2 - 180, 110);
    quit->setName("quit");
    MenuItemSpriteScale* rate = MenuItemSpriteScale::create(
        "rate_qc.png", 0.95f, [this](engine::Ref* sender) { rateButtonHandler(sender); });
    rate->setPosition(w / 2, 110);
    rate->setName("rate");
    MenuItemSpriteScale* close = MenuItemSpriteScale::create("close_qc.png", 0.95f, closeCallback);
    close->setPosition(w / 2 + 180, 110);
    close->setName("close");
    engine::Menu* menu = engine::Menu::create({quit, rate, close});
    menu->setPosition(engine::Vec2::ZERO);
    inner->addChild(menu);

    // No promotion catalogue yet: the popup always asks the plain question.
    engine::Sprite* question = engine::Sprite::createWithSpriteFrameName("douwantowit_qc.png");
    question->setPosition(w / 2, 520);
    inner->addChild(question);

    inner->setScale(0.0f);
    inner->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f)));
    return popup;
}

void PromoSystem::exitButtonHandler(engine::Ref* /*sender*/) {
    engine::Director::getInstance()->end();
}

void PromoSystem::rateButtonHandler(engine::Ref* /*sender*/) {
    FBSystem::system()->showRate();
}
