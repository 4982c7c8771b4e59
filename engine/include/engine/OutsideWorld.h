// The one way in for everything that reaches a run from outside the simulation: a web-service
// reply, the host's answers (a video closed, a login, a share), a question put to the host (is a
// video ready?), the completion of a texture loaded on another thread. Each enters as an event
// at a frame: the frame whose drain of the main-thread queue delivers it.
//
// Live, events are delivered as they come and, while recording, written down with their frame.
// Replaying, nothing outside is asked: the recorded events are delivered at their frames (to the
// handler of their kind), recorded answers answer the questions, and local completions (a
// texture) are held back until the frame they were recorded at. A stand-in on game time (a
// simulated service) posts its answers a number of frames ahead.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct OutsideEvent {
    // "http", "host", "social", "texture", "answer", ...
    std::string kind;
    std::vector<std::string> words;
    bool operator==(const OutsideEvent&) const = default;
};

struct TimedOutsideEvent {
    unsigned long long frame = 0;
    OutsideEvent event;
    bool operator==(const TimedOutsideEvent&) const = default;
};

class OutsideWorld {
public:
    static OutsideWorld& instance();

    using Handler = std::function<void(const OutsideEvent&)>;
    // Main thread. Who takes the events of `kind` that come without a closure of their own (a
    // replayed reply, a stand-in's answer); an empty handler removes it.
    void setHandler(const std::string& kind, Handler handler);

    // Any thread: something arrived. Delivered at the main thread's next drain: `apply` when
    // given (work that only this process can do, such as making a texture), else the kind's
    // handler. Replaying, an event without `apply` is dropped (the recording answers instead);
    // one with `apply` waits for the frame it was recorded at.
    void post(OutsideEvent event, std::function<void()> apply = {});
    // Main thread: delivered at the drain of the frame `frames` after the current one (a stand-in
    // answering on game time; 0: at the next drain, as post() does). Replaying, dropped like post().
    void postAfter(unsigned long long frames, OutsideEvent event);
    // A question answered on the spot (is a video ready?). Live: `live()`, written down while
    // recording. Replaying: the next recorded answer to the same question, or `fallback`.
    std::string ask(const std::string& question, const std::function<std::string()>& live,
                    const std::string& fallback);

    // The director, at the start of every frame it runs: the frame number advances and what is
    // due at it goes into the main-thread queue.
    void beginFrame();
    // The frame being run (0 for the first after a reset).
    unsigned long long frame() const;

    // Records every delivered event and every answer, with its frame, from the next frame on
    // (numbered from 0). An empty sink stops recording.
    using Sink = std::function<void(const TimedOutsideEvent&)>;
    void record(Sink sink);
    // Replays `events` from the next frame on (numbered from 0): from now on nothing outside is
    // asked or taken.
    void replay(std::vector<TimedOutsideEvent> events);
    bool isReplaying() const;
    // Recorded events not delivered (a replay that went another way asks less).
    std::size_t undeliveredCount() const;
    // Back to live: no recording, no replay, nothing pending, frames from 0.
    void reset();

private:
    OutsideWorld() = default;
    struct Pending {
        unsigned long long frame;
        OutsideEvent event;
        std::function<void()> apply;
        bool fromRecording = false;
        bool delivered = false;
    };
    void deliver(const OutsideEvent& event, const std::function<void()>& apply);
    void enqueue(Pending pending);

    mutable std::recursive_mutex _mutex;
    std::map<std::string, Handler> _handlers;
    Sink _sink;
    bool _replaying = false;
    // Frames begun since the reset; the current one is _begun - 1.
    unsigned long long _begun = 0;
    // Scheduled deliveries (a stand-in's answers, a replay's events), in frame order.
    std::deque<Pending> _scheduled;
    // Recorded answers by question, in order.
    std::map<std::string, std::deque<std::string>> _answers;
};

} // namespace engine
