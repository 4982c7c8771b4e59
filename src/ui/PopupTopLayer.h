// The backdrop of every modal dialog: a full-window colour layer that claims every touch
// reaching it, so nothing below the dialog can be touched. The dialog's own menu lives
// inside the layer, above it, and still gets its touches.
#pragma once

#include <functional>

#include "engine/LayerColor.h"

namespace engine {
class Event;
class Touch;
} // namespace engine

class PopupTopLayer : public engine::LayerColor {
public:
    // Autoreleased; covers the window.
    static PopupTopLayer* create(const engine::Color4B& color);
    ~PopupTopLayer() override;

    // Called when a touch ends on the layer, after which the layer removes itself.
    void setExitCallback(std::function<void()> callback);

    // Registers the swallowing single-touch listener of this layer.
    void onEnter() override;
    // Removes every listener registered for this layer.
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    std::function<void()> exitCallback;
    bool exitCallbackSet = false;
};
