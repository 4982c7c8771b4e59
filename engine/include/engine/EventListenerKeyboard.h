// Keyboard listeners: key pressed and key released (the back key is code 6).
#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    EventListener* clone() const override;
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard();
};

} // namespace engine
