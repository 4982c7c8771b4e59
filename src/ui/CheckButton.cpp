// The two-state menu item.
#include "ui/CheckButton.h"

// A toggle button that keeps an on and an off sprite as children and shows the one matching its
// state. The factory runs init and then initWithSprite, which sets the callback, fills both slots
// through replaceSprite and starts in the on state. A tap enters through activate, which flips the
// state by way of setState and only then lets the base class run the callback.
CheckButton* CheckButton::buttonWithSprite(engine::Sprite* on, engine::Sprite* off,
                                           const engine::MenuItem::Callback& callback) {
    auto* button = new CheckButton();
    button->init();
    button->initWithSprite(on, off, callback);
    button->autorelease();
    return button;
}

CheckButton* CheckButton::buttonWithSprite(engine::Sprite* /*on*/, engine::Sprite* /*off*/) {
    auto* button = new CheckButton();
    button->init();
    button->autorelease();
    return button;
}

bool CheckButton::init() {
    return engine::MenuItem::init();
}

void CheckButton::initWithSprite(engine::Sprite* on, engine::Sprite* off,
                                 const engine::MenuItem::Callback& callback) {
    setCallback(callback);
    setSpriteTrue(on);
    setSpriteFalse(off);
    // The button's size comes from the on sprite alone; a later setSpriteTrue does not update it.
    if (spriteTrue) setContentSize(spriteTrue->getContentSize());
    // Assigned directly because the two setters above have already made the on sprite visible and
    // the off sprite hidden.
    state = true;
}

namespace {

// Puts `sprite` in `slot` as a child at (0, 0), anchored bottom-left; the previous one goes.
void replaceSprite(CheckButton* button, engine::Sprite*& slot, engine::Sprite* sprite, bool visible) {
    // Setting the same sprite again would remove it from the button.
    if (sprite == slot) return;
    // A null sprite skips this block, so the old one is removed and the slot ends up empty.
    if (sprite) {
        button->addChild(sprite, 0);
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(engine::Vec2::ZERO);
        sprite->setVisible(visible);
    }
    if (slot) button->removeChild(slot, true);
    slot = sprite;
}

} // namespace

void CheckButton::setSpriteTrue(engine::Sprite* sprite) {
    replaceSprite(this, spriteTrue, sprite, true);
}

void CheckButton::setSpriteFalse(engine::Sprite* sprite) {
    replaceSprite(this, spriteFalse, sprite, false);
}

void CheckButton::setState(bool newState) {
    if (newState == state) return;
    state = newState;
    if (spriteTrue) spriteTrue->setVisible(state);
    if (spriteFalse) spriteFalse->setVisible(!state);
}

void CheckButton::activate() {
    setState(!state);
    engine::MenuItem::activate();
}
