// The cross-promotion system and its quit popup. For now only the popup's three buttons
// (quit, rate, close) and the fallback picture; the catalogue comes with the promotion client.
#pragma once

#include "engine/MenuItem.h"

class PopupTopLayer;

class PromoSystem {
public:
    // Created on first use, never released.
    static PromoSystem* system();
    virtual ~PromoSystem() = default;

    // A popup (0, 0, 0, 200) with "quit_qc.png", "rate_qc.png" and "close_qc.png" buttons;
    // `closeCallback` is bound to the close button. `scale` is not used. Autoreleased.
    PopupTopLayer* creatQuitPopup(float scale, const engine::MenuItem::Callback& closeCallback);

    void exitButtonHandler(engine::Ref* sender);
    void rateButtonHandler(engine::Ref* sender);

private:
    PromoSystem() = default;
};
