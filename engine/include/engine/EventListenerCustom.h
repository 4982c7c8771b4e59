// A listener for custom events of one name.
#pragma once

#include <functional>
#include <string>

#include "engine/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);

    EventListener* clone() const override;
    // False for an empty callback; the cast is needed because std::function converts to bool only
    // explicitly.
    bool checkAvailable() const override { return static_cast<bool>(_callback); }

private:
    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback);
    // The base class's friendship is not inherited, so the dispatcher needs its own here to reach
    // _callback, which has no accessor.
    friend class EventDispatcher;
    std::function<void(EventCustom*)> _callback;
};

} // namespace engine
