// Pad buttons: press and release go to the delegate.
#include "objects/GameButtons.h"

#include "objects/GameButtonsDelegate.h"

// Reports touches on a pad button to a delegate. The base item handles each press or release
// first, then the button passes itself along, so one delegate can serve several buttons.
GameButtons* GameButtons::buttonCreateWithFrameName(const char* frameName, const char*) {
    auto* button = new GameButtons();
    if (!button->initButton(frameName)) {
        // The button is not yet autoreleased at this point, so it is deleted directly.
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool GameButtons::initButton(const char* frameName) {
    return initWithFrameName(frameName, 0.95f, [this](engine::Ref* sender) { doNothing(sender); });
}

void GameButtons::doNothing(engine::Ref*) {}

void GameButtons::selected() {
    MenuItemSpriteScale::selected();
    if (delegate) delegate->onGameButtonDown(this);
}

void GameButtons::unselected() {
    MenuItemSpriteScale::unselected();
    if (delegate) delegate->onGameButtonUp(this);
}
