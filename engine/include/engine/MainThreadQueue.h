// Functions handed to the main thread from any thread, run in order by the scheduler each frame.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> function);
    // Runs everything queued before the call; functions they post run at the next drain.
    // Returns how many ran.
    std::size_t drain();
    std::size_t pending() const;

    // The thread that constructed the director (the first thread to call markMainThread).
    // Until a thread is marked, every thread counts as the main one.
    static void markMainThread();
    static bool isMainThread();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
};

} // namespace engine
