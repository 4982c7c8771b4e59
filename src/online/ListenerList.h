// Listeners as plain non-owning pointers, called in registration order. A listener may add or
// remove listeners (itself included) while it is being called: the walk goes over a copy and
// skips those removed meanwhile.
#pragma once

#include <algorithm>
#include <vector>

template <class Listener> class ListenerList {
public:
    // No duplicate check: a listener added twice is called twice.
    void add(Listener* listener) { _listeners.push_back(listener); }
    // Every registration of the listener; an absent one changes nothing.
    void remove(Listener* listener) { std::erase(_listeners, listener); }
    bool contains(Listener* listener) const {
        return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
    }
    std::size_t size() const { return _listeners.size(); }

    template <class Call> void forEach(Call call) const {
        const std::vector<Listener*> snapshot = _listeners;
        for (Listener* listener : snapshot) {
            if (contains(listener)) call(listener);
        }
    }

private:
    std::vector<Listener*> _listeners;
};
