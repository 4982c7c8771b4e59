// The scheduler: per-frame updates by priority, keyed timers, paused targets, time scale,
// and the main-thread queue. Entries are only marked dead while a frame runs, so callbacks
// may change the schedule (their own entry included) without invalidating the walk.
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace engine {

// Entries live behind unique_ptr, so a reference to one stays valid when the vector around it
// moves its elements. The target is only compared as an address, not dereferenced.
struct Scheduler::UpdateEntry {
    const void* target;
    int priority;
    unsigned long long sequence;
    Callback callback;
    bool dead = false;
};

// elapsed is the time gathered since the last firing. useDelay holds until the first firing, which
// waits for delay instead of interval.
struct Scheduler::TimerEntry {
    const void* target;
    std::string key;
    Callback callback;
    float interval;
    unsigned repeat;
    float delay;
    bool useDelay;
    float elapsed = 0.0f;
    unsigned timesExecuted = 0;
    bool dead = false;
};

// Defined here, where the entry types are complete, because destroying the unique_ptr lists needs
// their full definitions.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

namespace {

// Lower priorities run first. upper_bound places an equal priority after those already there:
// adding 0 to 0, 0, 5 puts it third, so ties run in the order they were inserted.
template <class Entry>
void insertUpdateSorted(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> entry) {
    auto at = std::upper_bound(list.begin(), list.end(), entry,
                               [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
                                   return a->priority < b->priority;
                               });
    list.insert(at, std::move(entry));
}

} // namespace

// A target has at most one live update, so scheduling again replaces the callback and priority.
// Passing paused as false does not lift an existing pause.
void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback update) {
    if (!target || !update) {
        debugLog("Scheduler::scheduleUpdate: null target or callback");
        return;
    }
    if (paused) _pausedTargets.insert(target);
    unscheduleUpdate(target);
    auto entry =
        std::make_unique<UpdateEntry>(UpdateEntry{target, priority, _nextSequence++, std::move(update)});
    // During a frame the new entry waits in the pending list, since inserting into _updates would
    // shift the entries being walked. It first runs in the next frame.
    if (_updating > 0) {
        _pendingUpdates.push_back(std::move(entry));
    } else {
        insertUpdateSorted(_updates, std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& entry : *list)
            if (entry->target == target && !entry->dead) {
                entry->dead = true;
                _needsCompact = true;
            }
    // While a frame runs, the entry stays in its list marked dead, and the outermost update()
    // removes it at the end.
    if (_updating == 0) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    for (const auto* list : {&_updates, &_pendingUpdates})
        for (const auto& entry : *list)
            if (entry->target == target && !entry->dead) return true;
    return false;
}

// A timer is identified by target and key together. The callback runs repeat + 1 times unless
// repeat is REPEAT_FOREVER. A negative interval or delay counts as 0, and an interval of 0 means
// every frame.
void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) {
        debugLog("Scheduler::schedule: null target or callback for \"%s\"", key.c_str());
        return;
    }
    if (paused) _pausedTargets.insert(target);
    interval = std::max(interval, 0.0f);
    delay = std::max(delay, 0.0f);
    // An existing key keeps its callback object (it may be the one running) and only
    // takes the new timing.
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& entry : *list)
            if (!entry->dead && entry->target == target && entry->key == key) {
                // elapsed and timesExecuted are not reset, so time already gathered counts toward
                // the new timing. The callback passed in is dropped.
                entry->interval = interval;
                entry->repeat = repeat;
                entry->delay = delay;
                entry->useDelay = delay > 0.0f;
                return;
            }
    auto entry = std::make_unique<TimerEntry>(
        TimerEntry{target, key, std::move(callback), interval, repeat, delay, delay > 0.0f});
    if (_updating > 0) {
        _pendingTimers.push_back(std::move(entry));
    } else {
        _timers.push_back(std::move(entry));
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& entry : *list)
            if (!entry->dead && entry->target == target && entry->key == key) {
                entry->dead = true;
                _needsCompact = true;
            }
    if (_updating == 0) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto* list : {&_timers, &_pendingTimers})
        for (const auto& entry : *list)
            if (!entry->dead && entry->target == target && entry->key == key) return true;
    return false;
}

// Leaves the pause mark in place, so anything scheduled later for this target starts paused if the
// target was; removeTarget clears the mark as well.
void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& entry : *list)
            if (entry->target == target && !entry->dead) {
                entry->dead = true;
                _needsCompact = true;
            }
    if (_updating == 0) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& entry : *list) entry->dead = true;
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& entry : *list) entry->dead = true;
    _needsCompact = true;
    if (_updating == 0) compact();
}

// Dropping the pause mark matters because targets are known by address: a new object at the same
// address would otherwise start out paused.
void Scheduler::removeTarget(const void* target) {
    unscheduleAllForTarget(target);
    _pausedTargets.erase(target);
}

// The mark belongs to the target, not to its entries, so it may be set before anything is
// scheduled and also covers entries added later.
void Scheduler::pauseTarget(const void* target) {
    if (target) _pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    _pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return _pausedTargets.count(target) != 0;
}

// Must run only when _updating is 0, because it erases from the lists that update() walks by
// index.
void Scheduler::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    // Destroying a callback may release objects whose destructors unschedule: take the dead
    // entries out first and destroy them after the lists are consistent again.
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    std::vector<std::unique_ptr<TimerEntry>> deadTimers;
    auto split = [](auto& list, auto& dead) {
        // The partition is stable, so _updates stays sorted by priority and timers keep their
        // order.
        auto keep = std::stable_partition(list.begin(), list.end(), [](const auto& e) { return !e->dead; });
        std::move(keep, list.end(), std::back_inserter(dead));
        list.erase(keep, list.end());
    };
    split(_updates, deadUpdates);
    split(_pendingUpdates, deadUpdates);
    split(_timers, deadTimers);
    split(_pendingTimers, deadTimers);
}

// Runs updates, then timers, then the main-thread queue. _updating is a counter because a callback
// may call update() again; only the outermost call merges pending entries and compacts.
void Scheduler::update(float dt) {
    dt *= _timeScale;
    ++_updating;

    for (std::size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry& entry = *_updates[i];
        if (entry.dead || isTargetPaused(entry.target)) continue;
        entry.callback(dt);
    }

    for (std::size_t i = 0; i < _timers.size(); ++i) {
        TimerEntry& timer = *_timers[i];
        // A paused timer gathers no time, so after a resume it continues from where it stopped.
        if (timer.dead || isTargetPaused(timer.target)) continue;
        timer.elapsed += dt;
        const bool forever = timer.repeat == REPEAT_FOREVER;
        auto fire = [&](float elapsed) {
            timer.callback(elapsed);
            ++timer.timesExecuted;
            // The count includes the first run: with repeat 2 the third firing makes 3 > 2 and
            // ends the timer.
            if (!forever && timer.timesExecuted > timer.repeat) timer.dead = true;
        };
        // The delayed firing counts as the first run, and leftover time goes on to the interval
        // loop below. With delay 1, interval 0.5 and a frame of 2.25, it fires once for the delay,
        // leaving 1.25, then twice more, leaving 0.25.
        if (timer.useDelay) {
            if (timer.elapsed < timer.delay) continue;
            timer.useDelay = false;
            timer.elapsed -= timer.delay;
            fire(timer.delay);
            if (timer.interval <= 0.0f) timer.elapsed = 0.0f; // then every frame, from the next on
        } else if (timer.interval <= 0.0f) {
            const float elapsed = timer.elapsed;
            // Zeroed before the callback runs, so if the callback gives this timer a positive
            // interval, the loop below does not fire it again in this frame.
            timer.elapsed = 0.0f;
            fire(elapsed);
        }
        if (timer.interval > 0.0f) {
            // Catches up on long frames; stops when the callback unschedules it.
            while (!timer.dead && timer.elapsed >= timer.interval) {
                timer.elapsed -= timer.interval;
                fire(timer.interval);
            }
        }
        if (timer.dead) _needsCompact = true;
    }

    --_updating;
    if (_updating == 0) {
        // Moved out first: dead entries die after the lists are consistent again.
        auto pendingUpdates = std::move(_pendingUpdates);
        auto pendingTimers = std::move(_pendingTimers);
        _pendingUpdates.clear();
        _pendingTimers.clear();
        // Entries unscheduled while still pending are skipped here and destroyed with the local
        // vectors, after compact() has finished.
        for (auto& entry : pendingUpdates)
            if (!entry->dead) insertUpdateSorted(_updates, std::move(entry));
        for (auto& entry : pendingTimers)
            if (!entry->dead) _timers.push_back(std::move(entry));
        _needsCompact = true;
        compact();
    }

    // Runs after the merge, so in the outermost call a queued function changes the schedule
    // directly rather than through the pending lists. Pauses and the time scale do not affect it.
    MainThreadQueue::instance().drain();
}

// Touches no scheduler lists; the function waits in the queue until an update() drains it, on the
// thread that called update().
void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    MainThreadQueue::instance().post(std::move(function));
}

} // namespace engine
