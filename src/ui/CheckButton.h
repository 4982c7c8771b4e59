// A two-state menu item: an "on" and an "off" sprite, one of them shown. A tap flips the
// state before the callback runs, so the callback sees the new state.
#pragma once

#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class CheckButton : public engine::MenuItem {
public:
    // Autoreleased; state true, the on sprite shown.
    static CheckButton* buttonWithSprite(engine::Sprite* on, engine::Sprite* off,
                                         const engine::MenuItem::Callback& callback);
    // Only constructs: no sprites, no callback, state false.
    static CheckButton* buttonWithSprite(engine::Sprite* on, engine::Sprite* off);

    bool init() override;
    void initWithSprite(engine::Sprite* on, engine::Sprite* off, const engine::MenuItem::Callback& callback);
    // Adds the sprite as a child (z 0, anchor and position (0, 0)), visible, in place of the
    // previous on sprite (removed with clean-up). Null leaves no on sprite.
    void setSpriteTrue(engine::Sprite* sprite);
    // The same for the off sprite, which is made invisible.
    void setSpriteFalse(engine::Sprite* sprite);
    bool getState() const { return state; }
    void setState(bool newState);

    // Flips the state, then calls the callback with this button as sender.
    void activate() override;

    engine::Sprite* spriteTrue = nullptr;  // child
    engine::Sprite* spriteFalse = nullptr; // child
    bool state = false;
};
