// Event dispatch. Listeners live in one list in registration order; each dispatch sorts the
// ones of its kind by priority, finding scene-graph order from a walk of the running scene.
// Changes made by callbacks are deferred to the end of the outermost dispatch.
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

// Each entry in either list holds one reference to its listener. While a dispatch runs, nothing is
// inserted into or erased from the two lists; flush() catches up afterwards.
struct EventDispatcher::Impl {
    std::vector<EventListener*> listeners; // retained, registration order
    std::vector<EventListener*> toAdd;     // retained, registered during a dispatch
    // A depth and not a flag, since a callback may dispatch another event. Only the return to 0
    // allows the lists to change.
    int dispatching = 0;
    // Set when a listener was unregistered during a dispatch and its entry still waits for
    // flush().
    bool dirty = false;
    unsigned long long nextSequence = 1;

    // Listeners of one kind that may receive the event now, in dispatch order.
    std::vector<EventListener*> ordered(EventListener::Type type, const std::string* customName) const;
    void flush();
};

namespace {

// Fixed-priority listeners have no node and so never match, whichever node is asked about.
bool isAssociatedWith(const EventListener* listener, const Node* node, bool recursive) {
    const Node* owner = listener->getAssociatedNode();
    if (!owner) return false;
    return owner == node || (recursive && node->isAncestorOf(owner));
}

// The largest value of the type, which the walk's counter does not reach in practice.
constexpr std::size_t kNotInTree = static_cast<std::size_t>(-1);

// Numbers the wanted nodes in drawing order (later drawn, higher). A read-only walk: nothing
// runs during it that could change the tree.
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& wanted,
                          std::size_t& next) {
    // Expects the children sorted by z order, since the first loop stops at the first that is not
    // negative. For a node with children at z -1 and 0, the first child gets 0, the node 1 and the
    // second child 2.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], wanted, next);
    if (auto it = wanted.find(node); it != wanted.end()) it->second = next;
    ++next;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], wanted, next);
}

} // namespace

// Puts negative fixed priorities first, then scene-graph listeners from the topmost node down,
// then positive priorities. The result is a copy of plain pointers without references of its own;
// they stay valid during a dispatch because the lists keep their entries until flush().
std::vector<EventListener*> EventDispatcher::Impl::ordered(EventListener::Type type,
                                                           const std::string* customName) const {
    std::vector<EventListener*> below, graph, above;
    bool needGraph = false;
    for (EventListener* listener : listeners) {
        if (listener->getType() != type || !listener->isRegistered() || !listener->isEnabled() ||
            listener->isPaused())
            continue;
        // Only custom events pass a name; for the other kinds the pointer is null and the type
        // alone decides.
        if (customName && listener->getListenerId() != *customName) continue;
        if (listener->getAssociatedNode()) {
            graph.push_back(listener);
            needGraph = true;
        } else if (listener->getFixedPriority() < 0) {
            below.push_back(listener);
        } else {
            above.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    // Lower numbers go first, so -5 comes before -1. The sort is stable, so equal priorities keep
    // their registration order.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    if (needGraph) {
        // Holds just the nodes that have a candidate listener, so the walk stores no number for
        // the others. A second listener on the same node finds the entry already there.
        std::unordered_map<const Node*, std::size_t> order;
        for (const EventListener* l : graph) order.emplace(l->getAssociatedNode(), kNotInTree);
        // One counter runs through both walks, so every node numbered under the notification node
        // ranks above those of the scene and hears the event earlier.
        std::size_t next = 0;
        Director* director = Director::getInstance();
        if (const Scene* scene = director->getRunningScene()) numberInDrawingOrder(scene, order, next);
        if (const Node* notification = director->getNotificationNode())
            numberInDrawingOrder(notification, order, next);
        // Listeners of nodes outside the running tree get nothing.
        std::erase_if(graph,
                      [&](const EventListener* l) { return order.at(l->getAssociatedNode()) == kNotInTree; });
        // The higher number wins: what is drawn last lies on top and gets the event first. Two
        // listeners on one node stay in registration order.
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            return order.at(a->getAssociatedNode()) > order.at(b->getAssociatedNode());
        });
    }
    std::vector<EventListener*> result;
    result.reserve(below.size() + graph.size() + above.size());
    result.insert(result.end(), below.begin(), below.end());
    result.insert(result.end(), graph.begin(), graph.end());
    result.insert(result.end(), above.begin(), above.end());
    return result;
}

// Applies the removals and additions put off during a dispatch. A nested dispatch returns at once,
// because the outer one still uses the listeners.
void EventDispatcher::Impl::flush() {
    if (dispatching > 0) return;
    // Releases wait until both lists are settled. Destroying a listener also destroys whatever its
    // callbacks hold, and that may call back into this dispatcher.
    std::vector<EventListener*> released;
    if (dirty) {
        dirty = false;
        // The stable form keeps the remaining listeners in registration order, which decides
        // between equal priorities.
        auto keep = std::stable_partition(listeners.begin(), listeners.end(),
                                          [](const EventListener* l) { return l->isRegistered(); });
        released.assign(keep, listeners.end());
        listeners.erase(keep, listeners.end());
    }
    for (EventListener* listener : toAdd) {
        if (listener->isRegistered()) {
            listeners.push_back(listener);
        } else {
            // Added and removed within the same dispatch: it never joins the main list, but its
            // reference has to be given back.
            released.push_back(listener);
        }
    }
    toAdd.clear();
    for (EventListener* listener : released) listener->release();
}

EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : _impl->listeners) {
        // Someone else may still hold the listener. With the flag left set, registerListener()
        // would refuse it in another dispatcher.
        listener->_registered = false;
        listener->release();
    }
    for (EventListener* listener : _impl->toAdd) {
        listener->_registered = false;
        listener->release();
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        debugLog("EventDispatcher: null listener or node");
        return;
    }
    // Priority 0 goes with a node; fixed-priority listeners are refused that value, so the two
    // kinds stay apart.
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        debugLog("EventDispatcher: null listener");
        return;
    }
    if (fixedPriority == 0) {
        debugLog("EventDispatcher: fixed priority 0 is for scene-graph listeners");
        return;
    }
    registerListener(listener, nullptr, fixedPriority);
}

// Both public add methods end here. A listener can be registered once at a time, because its node,
// priority and paused state are stored in the listener itself.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    if (listener->isRegistered()) {
        debugLog("EventDispatcher: the listener is registered already; use clone() to share callbacks");
        return;
    }
    if (!listener->checkAvailable()) {
        debugLog("EventDispatcher: the listener has no callbacks to call");
        return;
    }
    // Removed earlier in this dispatch, the listener is still listed (and still holds its
    // reference) until the dispatch ends: registering it again only revives that entry.
    auto listed = [listener](const std::vector<EventListener*>& list) {
        return std::find(list.begin(), list.end(), listener) != list.end();
    };
    const bool awaitingRemoval = _impl->dispatching > 0 && (listed(_impl->listeners) || listed(_impl->toAdd));
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    listener->_sequence = _impl->nextSequence++;
    // A listener of a node that is not running, or whose node is paused in its scheduler, starts
    // paused and gets nothing until resumeEventListenersForTarget() clears the flag. Without a
    // node it starts active.
    listener->_paused = node && (!node->isRunning() || node->getScheduler()->isTargetPaused(node));
    if (awaitingRemoval) return;
    // The reference belongs to the list chosen below. During a dispatch that is toAdd, which
    // ordered() does not read, so the new listener misses the current event and also events
    // dispatched from inside its callbacks.
    listener->retain();
    (_impl->dispatching > 0 ? _impl->toAdd : _impl->listeners).push_back(listener);
}

// Priority 1 places the callback after the negative priorities and the scene-graph listeners. The
// dispatcher holds a reference while the listener is registered; the returned pointer is what
// removeEventListener() needs.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Outside a dispatch the entry goes and its reference with it, which may destroy the listener.
// During a dispatch the listener is only marked, because loops further up the call stack still
// hold its pointer; flush() does the rest.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    auto unregister = [&](std::vector<EventListener*>& list) {
        auto it = std::find(list.begin(), list.end(), listener);
        if (it == list.end()) return false;
        // This takes effect at once, even in the middle of a dispatch, since stillLive() asks for
        // it before each listener's turn.
        listener->_registered = false;
        listener->_node = nullptr;
        // A listener registered again later (a menu that re-enters) starts with no touches.
        if (listener->getType() == EventListener::Type::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
        if (_impl->dispatching > 0) {
            _impl->dirty = true;
        } else {
            list.erase(it);
            listener->release();
        }
        return true;
    };
    // A listener stands in one list at most, so the second is searched only when the first does
    // not have it.
    if (!unregister(_impl->listeners)) unregister(_impl->toAdd);
}

// Matches are gathered first, because removing a listener may erase it from the very list being
// walked.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> matching;
    for (auto* list : {&_impl->listeners, &_impl->toAdd})
        for (EventListener* listener : *list)
            if (listener->isRegistered() && isAssociatedWith(listener, node, recursive))
                matching.push_back(listener);
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> matching;
    for (auto* list : {&_impl->listeners, &_impl->toAdd})
        for (EventListener* listener : *list)
            if (listener->isRegistered() && listener->getType() == EventListener::Type::Custom &&
                listener->getListenerId() == eventName)
                matching.push_back(listener);
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    // Works on a copy, as removals may change the lists. Entries that are already unregistered are
    // passed over by removeEventListener().
    std::vector<EventListener*> all = _impl->listeners;
    all.insert(all.end(), _impl->toAdd.begin(), _impl->toAdd.end());
    for (EventListener* listener : all) removeEventListener(listener);
}

// The flag is not a count: one resume undoes any number of pauses. A callback that pauses a
// listener still to come keeps the current event from it.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto* list : {&_impl->listeners, &_impl->toAdd})
        for (EventListener* listener : *list)
            if (isAssociatedWith(listener, node, recursive)) listener->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto* list : {&_impl->listeners, &_impl->toAdd})
        for (EventListener* listener : *list)
            if (isAssociatedWith(listener, node, recursive)) listener->_paused = false;
}

// Sends the event to the listeners of its kind, one after another, before returning. The depth is
// raised first, so that whatever the callbacks add or remove waits for flush() at the end.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) return;
    ++_impl->dispatching;
    // Whatever a callback does, the dispatcher outlives this call.
    retain();

    // The ordered lists are fixed before the first callback, so each listener is checked again
    // when its turn comes: an earlier callback may have removed, disabled or paused it.
    auto stillLive = [](const EventListener* l) {
        return l->isRegistered() && l->isEnabled() && !l->isPaused();
    };

    switch (event->getType()) {
    case Event::Type::Touch: {
        auto* touchEvent = static_cast<EventTouch*>(event);
        const auto code = touchEvent->getEventCode();
        // Both orders are taken before any callback runs, so nodes moved by one do not change who
        // comes next for this event.
        const auto oneByOne = _impl->ordered(EventListener::Type::TouchOneByOne, nullptr);
        const auto allAtOnce = _impl->ordered(EventListener::Type::TouchAllAtOnce, nullptr);
        // The touches not yet swallowed. One-by-one listeners take theirs out, and the all-at-once
        // listeners get what is left.
        std::vector<Touch*> remaining = touchEvent->getTouches();

        for (Touch* touch : touchEvent->getTouches()) {
            if (event->isStopped()) break;
            for (EventListener* base : oneByOne) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                auto& claimed = listener->_claimedTouches;
                if (!stillLive(listener)) continue;
                const auto claim = std::find(claimed.begin(), claimed.end(), touch);
                event->setCurrentTarget(listener->getAssociatedNode());
                bool isClaimed = false;
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) isClaimed = listener->onTouchBegan(touch, event);
                    // A listener may remove itself in onTouchBegan, which clears its claims.
                    // Recording the touch after that would leave it claimed when the listener is
                    // registered again.
                    if (isClaimed && listener->isRegistered()) claimed.push_back(touch);
                } else if (claim != claimed.end()) {
                    // The claim alone counts for swallowing below, even when no callback is set
                    // for this step of the touch.
                    isClaimed = true;
                    switch (code) {
                    case EventTouch::EventCode::MOVED:
                        if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                        break;
                    case EventTouch::EventCode::ENDED:
                        // Erased before the call, which may touch the list (removing the listener).
                        claimed.erase(claim);
                        if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                        break;
                    case EventTouch::EventCode::CANCELLED:
                        claimed.erase(claim);
                        if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                        break;
                    // Handled before this switch; listed so that the switch names all four codes.
                    case EventTouch::EventCode::BEGAN:
                        break;
                    }
                }
                // Stopping leaves only this inner loop, so the clearing of claims below still runs
                // for the current touch; the outer loop then ends before the next one.
                if (event->isStopped()) break;
                // A swallowed touch goes no further. If touches 1 and 2 arrive and a button claims
                // and swallows touch 1, the listeners behind it see only touch 2, and so do the
                // all-at-once listeners.
                if (isClaimed && listener->isSwallowTouches()) {
                    std::erase(remaining, touch);
                    break;
                }
            }
            // A finished touch is forgotten also by claimers that were paused meanwhile.
            if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED)
                for (EventListener* base : _impl->listeners)
                    if (base->getType() == EventListener::Type::TouchOneByOne)
                        std::erase(static_cast<EventListenerTouchOneByOne*>(base)->_claimedTouches, touch);
        }

        // These listeners claim nothing and cannot swallow: each gets the same remaining touches
        // in a single call, until one stops the event. When all touches were swallowed, none is
        // called.
        if (!remaining.empty() && !event->isStopped()) {
            for (EventListener* base : allAtOnce) {
                auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
                if (!stillLive(listener)) continue;
                event->setCurrentTarget(listener->getAssociatedNode());
                switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchesBegan) listener->onTouchesBegan(remaining, event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (listener->onTouchesMoved) listener->onTouchesMoved(remaining, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (listener->onTouchesEnded) listener->onTouchesEnded(remaining, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (listener->onTouchesCancelled) listener->onTouchesCancelled(remaining, event);
                    break;
                }
                if (event->isStopped()) break;
            }
        }
        break;
    }
    case Event::Type::Keyboard: {
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        // Keys have no claims, so each live listener in order gets the event until one stops it.
        for (EventListener* base : _impl->ordered(EventListener::Type::Keyboard, nullptr)) {
            auto* listener = static_cast<EventListenerKeyboard*>(base);
            if (!stillLive(listener)) continue;
            event->setCurrentTarget(listener->getAssociatedNode());
            if (keyEvent->isPressed()) {
                if (listener->onKeyPressed) listener->onKeyPressed(keyEvent->getKeyCode(), event);
            } else if (listener->onKeyReleased) {
                listener->onKeyReleased(keyEvent->getKeyCode(), event);
            }
            if (event->isStopped()) break;
        }
        break;
    }
    case Event::Type::Custom: {
        auto* customEvent = static_cast<EventCustom*>(event);
        // The name is handed to ordered(), so listeners for other names are left out before the
        // loop starts. The returned list lives until the loop ends.
        for (EventListener* base :
             _impl->ordered(EventListener::Type::Custom, &customEvent->getEventName())) {
            auto* listener = static_cast<EventListenerCustom*>(base);
            if (!stillLive(listener)) continue;
            event->setCurrentTarget(listener->getAssociatedNode());
            if (listener->_callback) listener->_callback(customEvent);
            if (event->isStopped()) break;
        }
        break;
    }
    }

    // The node may be gone after the callbacks, so the event must not go on pointing at it.
    event->setCurrentTarget(nullptr);
    // The order matters: flush() does nothing until the depth is back at 0, and release() comes
    // last because it may destroy the dispatcher together with _impl.
    --_impl->dispatching;
    _impl->flush();
    release();
}

// The event lives on the stack and the listeners have run when this returns, so userData need only
// stay valid for the call. A callback must not keep the event pointer.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

// Counts what is registered now: entries waiting for removal are left out, and those waiting in
// toAdd are included.
std::size_t EventDispatcher::getListenerCount() const {
    std::size_t count = 0;
    for (const auto* list : {&_impl->listeners, &_impl->toAdd})
        for (const EventListener* listener : *list) count += listener->isRegistered() ? 1 : 0;
    return count;
}

std::size_t EventDispatcher::getListenerCountForTarget(const Node* node) const {
    std::size_t count = 0;
    for (const auto* list : {&_impl->listeners, &_impl->toAdd})
        for (const EventListener* listener : *list)
            count += listener->isRegistered() && listener->getAssociatedNode() == node ? 1 : 0;
    return count;
}

// Reads the listener's own flag instead of searching the lists, so one removed during a dispatch
// counts as gone at once.
bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    return listener && listener->isRegistered();
}

} // namespace engine
