// Named notifications: observers by target and name, posted from any thread.
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (const Observer& observer : _observers) {
        if (observer.target == target && observer.name == name) return;
    }
    _observers.push_back(Observer{target, name, std::move(callback), _nextId++});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::erase_if(_observers, [&](const Observer& observer) {
        return observer.target == target && observer.name == name;
    });
}

int NotificationCenter::removeAllObservers(const void* target) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return static_cast<int>(
        std::erase_if(_observers, [&](const Observer& observer) { return observer.target == target; }));
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) {
    // The lock is held while observers run: once removeObserver returns on another thread,
    // that observer is neither running nor about to run, so its target may be destroyed.
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::vector<std::uint64_t> ids;
    for (const Observer& observer : _observers) {
        if (observer.name == name) ids.push_back(observer.id);
    }
    for (std::uint64_t id : ids) {
        auto it = std::find_if(_observers.begin(), _observers.end(),
                               [id](const Observer& observer) { return observer.id == id; });
        if (it == _observers.end()) continue; // removed by an earlier observer of this post
        Callback callback = it->callback;     // the vector may change while it runs
        if (callback) callback(payload);
    }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return std::any_of(_observers.begin(), _observers.end(), [&](const Observer& observer) {
        return observer.target == target && observer.name == name;
    });
}

} // namespace engine
