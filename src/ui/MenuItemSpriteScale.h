// The picture button of every screen: the pressed image is the same frame drawn smaller,
// kept centred over the button's area.
#pragma once

#include "engine/MenuItem.h"

class MenuItemSpriteScale : public engine::MenuItemSprite {
public:
    // Autoreleased; null when the frame cannot be made into an item.
    static MenuItemSpriteScale* create(const char* frameName, float pressedScale,
                                       const engine::MenuItem::Callback& callback);

    // Normal, pressed and disabled images from the same sprite frame; the pressed one scaled
    // by pressedScale with anchor ((pressedScale − 1) ÷ 2, (pressedScale − 1) ÷ 2).
    virtual bool initWithFrameName(const char* frameName, float pressedScale,
                                   const engine::MenuItem::Callback& callback);
};
