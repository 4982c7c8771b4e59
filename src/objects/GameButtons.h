// A button of the on-screen pad: reports press and release to its delegate instead of acting
// on a tap, so that holding it can mean something.
#pragma once

#include "ui/MenuItemSpriteScale.h"

class GameButtonsDelegate;

class GameButtons : public MenuItemSpriteScale {
public:
    // Autoreleased; `second` is not used. Null when the frame cannot be made into an item.
    static GameButtons* buttonCreateWithFrameName(const char* frameName, const char* second);

    // Pressed scale 0.95; the menu callback does nothing.
    bool initButton(const char* frameName);
    void setGameDelegate(GameButtonsDelegate* delegate) { this->delegate = delegate; }
    GameButtonsDelegate* getGameDelegate() const { return delegate; }

    // The touch went down on the button.
    void selected() override;
    // The touch left the button or lifted.
    void unselected() override;

    GameButtonsDelegate* delegate = nullptr; // not owned

private:
    void doNothing(engine::Ref* sender);
};
