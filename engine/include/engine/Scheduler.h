// Per-frame updates with priorities, keyed interval callbacks, paused targets and a time
// scale. Each frame it also runs the functions other threads posted to the main thread.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr int PRIORITY_SYSTEM = std::numeric_limits<int>::min();
    // Repeat count of a callback that runs until unscheduled.
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max() - 1;

    Scheduler();
    ~Scheduler() override;

    // One update per target, called every frame with dt, lower priority first (ties in the
    // order scheduled). Scheduling it again changes the priority.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback update);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // A keyed callback of a target: first call after `delay` (or `interval` when there is no
    // delay), then every `interval` seconds (0: every frame), `repeat` more times. Each call
    // gets the time since the previous one. Scheduling an existing key updates its timing.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Removes the target's update and callbacks; its pause state stays.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    // unscheduleAllForTarget and forgets its pause state (for a target being destroyed).
    void removeTarget(const void* target);

    // A paused target's update and callbacks are skipped; their time does not advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Multiplies every dt the scheduler hands out (and the director's action step). 1 is normal.
    void setTimeScale(float timeScale) { _timeScale = timeScale; }
    float getTimeScale() const { return _timeScale; }

    // The frame step: updates by priority, then keyed callbacks, then the main-thread queue.
    // Callbacks may schedule and unschedule anything, themselves included; what they add
    // starts at the next frame.
    void update(float dt);

    // Runs `function` on the main thread at the next frame; safe from any thread.
    static void performFunctionInMainThread(std::function<void()> function);

private:
    struct UpdateEntry;
    struct TimerEntry;
    void compact();

    std::vector<std::unique_ptr<UpdateEntry>> _updates; // sorted by priority, then age
    std::vector<std::unique_ptr<TimerEntry>> _timers;   // in the order scheduled
    std::vector<std::unique_ptr<UpdateEntry>> _pendingUpdates;
    std::vector<std::unique_ptr<TimerEntry>> _pendingTimers;
    std::unordered_set<const void*> _pausedTargets;
    float _timeScale = 1.0f;
    int _updating = 0;
    bool _needsCompact = false;
    unsigned long long _nextSequence = 0;
};

} // namespace engine
