// The main-thread function queue: any thread posts, the main thread drains once a frame.
#include "engine/MainThreadQueue.h"

namespace engine {

namespace {

std::mutex& mainIdMutex() {
    static std::mutex mutex;
    return mutex;
}

std::thread::id& mainId() {
    static std::thread::id id;
    return id;
}

} // namespace

MainThreadQueue& MainThreadQueue::instance() {
    // Never destroyed: host threads may still post while the process exits.
    static auto* queue = new MainThreadQueue;
    return *queue;
}

void MainThreadQueue::post(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(function));
}

std::size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        running.swap(_queue);
    }
    // Run outside the lock: functions may post again, and those wait for the next drain.
    for (auto& function : running) function();
    return running.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.size();
}

void MainThreadQueue::markMainThread() {
    std::lock_guard<std::mutex> lock(mainIdMutex());
    if (mainId() == std::thread::id()) mainId() = std::this_thread::get_id();
}

bool MainThreadQueue::isMainThread() {
    std::lock_guard<std::mutex> lock(mainIdMutex());
    // Before any thread was marked, the caller is taken to be the main thread.
    return mainId() == std::thread::id() || mainId() == std::this_thread::get_id();
}

} // namespace engine
