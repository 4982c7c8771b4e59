// Named notifications with observers by target. Posting is safe from any thread; observers
// run on the poster's thread (the game marshals to the main thread where it must).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* payload)>;

    static NotificationCenter* getInstance();

    // Adding the same target and name twice is ignored.
    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many registrations were removed.
    int removeAllObservers(const void* target);
    // Observers added by a callback first hear the next post; one removed by a callback is
    // not called again, not even later in the same post. Observers run under the centre's
    // lock, so a removal from another thread waits until a running observer has returned.
    void postNotification(const std::string& name, Ref* payload = nullptr);
    bool hasObserver(const void* target, const std::string& name) const;

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        std::uint64_t id;
    };
    mutable std::recursive_mutex _mutex;
    std::vector<Observer> _observers;
    std::uint64_t _nextId = 1;
};

} // namespace engine
