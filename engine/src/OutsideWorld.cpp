// The boundary between a run and everything outside it.
#include "engine/OutsideWorld.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace engine {

OutsideWorld& OutsideWorld::instance() {
    // Never destroyed: host threads may still post while the process exits.
    static auto* world = new OutsideWorld;
    return *world;
}

// An empty handler unregisters the kind; a second one for the same kind replaces the first.
void OutsideWorld::setHandler(const std::string& kind, Handler handler) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (handler)
        _handlers[kind] = std::move(handler);
    else
        _handlers.erase(kind);
}

// Sink and handler are copied under the lock but called after it is released, so a slow callback
// does not block other threads. The sink hears of the event before its effect runs, so anything
// the effect records comes later. Given work takes precedence over a registered handler.
void OutsideWorld::deliver(const OutsideEvent& event, const std::function<void()>& apply) {
    Sink sink;
    Handler handler;
    unsigned long long at = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        sink = _sink;
        at = frame();
        if (!apply) {
            if (auto it = _handlers.find(event.kind); it != _handlers.end()) handler = it->second;
        }
    }
    if (sink) sink({at, event});
    if (apply)
        apply();
    else if (handler)
        handler(event);
    else
        debugLog("outside: nothing takes \"%s\" any more; dropped", event.kind.c_str());
}

// Keeps _scheduled sorted by frame, with equal frames in order of arrival; beginFrame relies on
// both. Callers hold the lock.
void OutsideWorld::enqueue(Pending pending) {
    const auto at =
        std::upper_bound(_scheduled.begin(), _scheduled.end(), pending.frame,
                         [](unsigned long long frame, const Pending& p) { return frame < p.frame; });
    _scheduled.insert(at, std::move(pending));
}

// Normally the event just goes to the main thread's queue. In a replay, work is paired with the
// first equal recorded event still waiting for it; work that finds none is queued at once.
void OutsideWorld::post(OutsideEvent event, std::function<void()> apply) {
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        if (_replaying) {
            if (!apply) {
                // The recording says what came from outside; a live answer now would be another run.
                debugLog("outside: a live \"%s\" during a replay; dropped", event.kind.c_str());
                return;
            }
            // A local completion: it waits for the frame it was recorded at.
            for (Pending& pending : _scheduled) {
                // Entries that already have work are passed over, so two equal completions take
                // two recorded entries, in order.
                if (!pending.fromRecording || pending.delivered || pending.apply || !(pending.event == event))
                    continue;
                // Before the first beginFrame, frame() already says 0, so _begun tells an entry
                // for frame 0 that it still has to wait.
                if (pending.frame > frame() || _begun == 0) {
                    pending.apply = std::move(apply);
                    return;
                }
                // The recorded frame has come already: for an entry at 5 and work arriving in
                // frame 7, the work goes straight to the queue, and the mark makes beginFrame
                // discard the entry.
                pending.delivered = true;
                break;
            }
        }
    }
    MainThreadQueue::instance().post(
        [this, event = std::move(event), apply = std::move(apply)] { deliver(event, apply); });
}

void OutsideWorld::postAfter(unsigned long long frames, OutsideEvent event) {
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        if (_replaying) {
            debugLog("outside: a stand-in's \"%s\" during a replay; dropped", event.kind.c_str());
            return;
        }
        // Called in frame 10 with 3, this is due when frame 13 begins; 0 skips the schedule.
        if (frames > 0) {
            enqueue({frame() + frames, std::move(event), {}, false, false});
            return;
        }
    }
    MainThreadQueue::instance().post([this, event = std::move(event)] { deliver(event, {}); });
}

// In a replay the live source is not called: recorded answers are used up in order per question,
// then the fallback applies. Otherwise live runs outside the lock, and its answer is recorded
// under the frame in which it was asked.
std::string OutsideWorld::ask(const std::string& question, const std::function<std::string()>& live,
                              const std::string& fallback) {
    Sink sink;
    unsigned long long at = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        if (_replaying) {
            auto it = _answers.find(question);
            if (it == _answers.end() || it->second.empty()) return fallback;
            std::string answer = std::move(it->second.front());
            it->second.pop_front();
            return answer;
        }
        sink = _sink;
        at = frame();
    }
    std::string answer = live ? live() : fallback;
    if (sink) sink({at, {"answer", {question, answer}}});
    return answer;
}

// Advances the frame count, then moves due entries to the main thread's queue, in frame order and
// after releasing the lock.
void OutsideWorld::beginFrame() {
    std::vector<Pending> due;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        ++_begun;
        const unsigned long long now = frame();
        for (auto it = _scheduled.begin(); it != _scheduled.end() && it->frame <= now;) {
            // A recorded completion whose work has not come yet stays until it comes.
            const bool ready = it->apply || _handlers.count(it->event.kind) > 0 || !it->fromRecording;
            if (it->delivered || !ready) {
                it = it->delivered ? _scheduled.erase(it) : it + 1;
                continue;
            }
            due.push_back(std::move(*it));
            it = _scheduled.erase(it);
        }
    }
    for (Pending& pending : due)
        MainThreadQueue::instance().post([this, event = std::move(pending.event),
                                          apply = std::move(pending.apply)] { deliver(event, apply); });
}

// Counts from zero: after three calls of beginFrame the answer is 2.
unsigned long long OutsideWorld::frame() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _begun == 0 ? 0 : _begun - 1;
}

// Restarts the count, so the next beginFrame opens frame 0 of the recording.
void OutsideWorld::record(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _sink = std::move(sink);
    _begun = 0;
}

void OutsideWorld::replay(std::vector<TimedOutsideEvent> events) {
    reset();
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _replaying = true;
    for (TimedOutsideEvent& timed : events) {
        // Answers carry no timing in a replay; they wait by question until ask wants them.
        if (timed.event.kind == "answer" && timed.event.words.size() == 2)
            _answers[timed.event.words[0]].push_back(std::move(timed.event.words[1]));
        else
            enqueue({timed.frame, std::move(timed.event), {}, true, false});
    }
}

bool OutsideWorld::isReplaying() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _replaying;
}

// Recorded events not yet handed on plus answers not yet asked for; 0 means the recording is used
// up.
std::size_t OutsideWorld::undeliveredCount() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::size_t count = 0;
    for (const Pending& pending : _scheduled)
        if (pending.fromRecording && !pending.delivered) ++count;
    for (const auto& answers : _answers) count += answers.second.size();
    return count;
}

// Registered handlers survive a reset.
void OutsideWorld::reset() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _sink = nullptr;
    _replaying = false;
    _begun = 0;
    _scheduled.clear();
    _answers.clear();
}

} // namespace engine
