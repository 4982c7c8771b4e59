// The high-score table's panel: background, title and close button.
#include "scenes/HighScore.h"

#include "app/MenuItemSpriteScale.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

HighScore* HighScore::create() {
    return engine::createNode<HighScore>();
}

void HighScore::initHighScore(const engine::MenuItem::Callback& onClose) {
    closeCallback = onClose;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* background = engine::Sprite::create("bg.jpg");
    const engine::Size bgSize = background->getContentSize();
    float scaleY = 1.0f;
    if (bgSize.height > 0.0f && win.height > bgSize.height) {
        scaleY = win.height / bgSize.height;
        background->setScaleY(scaleY);
    }
    if (bgSize.width > 0.0f && win.width > bgSize.width) background->setScaleX(win.width / bgSize.width);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);

    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("highscore text.png");
    title->setPosition(win.width / 2, 290 * scaleY);
    addChild(title, -1);

    MenuItemSpriteScale* close = MenuItemSpriteScale::create("quit-over.png", 0.9f, closeCallback);
    close->setPosition(30, win.height - 30);
    close->setName("close");
    engine::Menu* menu = engine::Menu::create({close});
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu);
}
