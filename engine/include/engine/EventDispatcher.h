// Hands events to listeners. Order: fixed priorities below 0 (lowest first), then listeners
// of nodes by scene graph (the node drawn on top first), then fixed priorities above 0.
// For touches, every one-by-one listener sees a touch before any all-at-once listener does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Retains the listener; a listener can be registered once. Paused while the node is not
    // running. Registrations made while an event is being dispatched take effect after it.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    // Safe from inside a listener callback: a removed listener gets no further calls.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Registered listeners (pending ones included), for inspection.
    std::size_t getListenerCount() const;
    std::size_t getListenerCountForTarget(const Node* node) const;
    bool hasEventListener(const EventListener* listener) const;

private:
    // Shared checks and bookkeeping of both add operations; node is null for fixed priority.
    void registerListener(EventListener* listener, Node* node, int fixedPriority);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _enabled = true;
};

} // namespace engine
