// The base of event listeners. A listener registered with scene-graph priority belongs to a
// node: it is paused while the node is paused or off stage, and removed when the node is
// cleaned up or destroyed.
#pragma once

#include <string>

#include "engine/Ref.h"

namespace engine {

class Event;
class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Type getType() const { return _type; }
    // A disabled listener is skipped but stays registered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    // The custom event name, or a fixed name per kind.
    const std::string& getListenerId() const { return _listenerId; }
    // A copy with the same callbacks, not registered.
    virtual EventListener* clone() const = 0;
    // Whether it has the callbacks its kind needs to be registered.
    virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, std::string listenerId) : _type(type), _listenerId(std::move(listenerId)) {}

private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerId;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long long _sequence = 0;
};

} // namespace engine
