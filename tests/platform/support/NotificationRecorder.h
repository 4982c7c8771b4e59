// Observes the video notifications and records each arrival: name, boxed value, and whether
// it ran on the main thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "platform/VideoNotifications.h"

// The observers are registered under this object's address and their lambdas capture it, which is
// why it can't be copied and why the destructor must remove them before the members go.
class NotificationRecorder {
public:
    struct Arrival {
        std::string name;
        bool value;
        bool onMainThread;
        bool operator==(const Arrival&) const = default;
    };

    NotificationRecorder() {
        for (const char* name : {EVENT_REWARD_WATCH_VIDEO, EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](engine::Ref* payload) {
                    // A null payload or one that is not a Bool gives a null pointer here and is
                    // recorded as false.
                    auto* boxed = dynamic_cast<engine::Bool*>(payload);
                    // Arrivals may come from another thread, and that is one of the things
                    // recorded, so the vector is guarded.
                    std::lock_guard<std::mutex> lock(_mutex);
                    _arrivals.push_back(
                        {name, boxed && boxed->getValue(), engine::MainThreadQueue::isMainThread()});
                });
        }
    }
    ~NotificationRecorder() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    // Returns a copy made under the lock, so a caller can inspect it while more arrivals come in.
    std::vector<Arrival> arrivals() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _arrivals;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Arrival> _arrivals;
};

// Lets a failed expectation print an arrival readably, for example "name(1, main)".
inline std::ostream& operator<<(std::ostream& out, const NotificationRecorder::Arrival& a) {
    return out << a.name << "(" << a.value << (a.onMainThread ? ", main" : ", other thread") << ")";
}
