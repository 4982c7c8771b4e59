// The press-scale picture button.
#include "ui/MenuItemSpriteScale.h"

#include "engine/Sprite.h"

MenuItemSpriteScale* MenuItemSpriteScale::create(const char* frameName, float pressedScale,
                                                 const engine::MenuItem::Callback& callback) {
    auto* item = new MenuItemSpriteScale();
    if (!item->initWithFrameName(frameName, pressedScale, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSpriteScale::initWithFrameName(const char* frameName, float pressedScale,
                                            const engine::MenuItem::Callback& callback) {
    const std::string name = frameName ? frameName : "";
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(name);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(name);
    engine::Sprite* disabled = engine::Sprite::createWithSpriteFrameName(name);
    pressed->setScale(pressedScale);
    if (!initWithNormalSprite(normal, pressed, disabled, callback)) return false;
    // The item places its images by their lower-left corner; this anchor shifts the smaller
    // image back towards the middle of the item's area.
    const float anchor = (pressedScale - 1.0f) / 2.0f;
    pressed->setAnchorPoint(engine::Vec2(anchor, anchor));
    // Named after its picture until a screen names it otherwise: what a finding or a log says.
    setName(name);
    return true;
}
