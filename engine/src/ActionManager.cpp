// The per-frame runner of node actions. Removal while an update walks the entries only
// empties slots; the slots and entries are compacted once the walk is over.
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Entry {
    Node* target = nullptr;       // retained while the entry exists
    std::vector<Action*> actions; // retained; null slots are removed ones awaiting compaction
    bool paused = false;
    bool dropped = false; // taken out of _targets during an update; freed after it
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Emptied first: a node destroyed by the releases below may call back into this manager.
    std::vector<Entry*> entries;
    entries.swap(_order);
    _targets.clear();
    for (Entry* entry : entries) {
        releaseActions(entry);
        if (!entry->dropped) entry->target->release();
        delete entry;
    }
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        debugLog("ActionManager: addAction needs an action and a target");
        return;
    }
    Entry* entry = findEntry(target);
    if (!entry) {
        entry = new Entry;
        entry->target = target;
        entry->paused = paused;
        target->retain();
        _targets.emplace(target, entry);
        _order.push_back(entry);
    } else if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        debugLog("ActionManager: the action is already running on this target");
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::releaseActions(Entry* entry) {
    for (Action*& action : entry->actions) {
        if (action) {
            Action* released = action;
            action = nullptr;
            released->release();
        }
    }
}

// Takes the entry out of the lookup. The target's reference goes to the autorelease pool:
// this may run inside the target's own cleanup or an action's callback, where destroying
// the node at once would pull it from under its caller.
void ActionManager::dropEntry(Entry* entry) {
    _targets.erase(entry->target);
    entry->dropped = true;
    entry->target->autorelease();
    if (!_updating) collectGarbage();
}

void ActionManager::collectGarbage() {
    for (Entry* entry : _order) {
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty() && !entry->dropped) {
            _targets.erase(entry->target);
            entry->dropped = true;
            entry->target->autorelease();
        }
    }
    auto dead = std::stable_partition(_order.begin(), _order.end(), [](Entry* e) { return !e->dropped; });
    for (auto it = dead; it != _order.end(); ++it) {
        releaseActions(*it); // an entry dropped during the update may have received new actions
        delete *it;
    }
    _order.erase(dead, _order.end());
}

void ActionManager::removeAllActions() {
    std::vector<Entry*> entries = _order;
    for (Entry* entry : entries) {
        if (entry->dropped) continue;
        releaseActions(entry);
        dropEntry(entry);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    releaseActions(entry);
    dropEntry(entry);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Entry* entry = findEntry(target);
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    *it = nullptr;
    action->release();
    if (!_updating) collectGarbage();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry || tag == Action::INVALID_TAG) return;
    for (Action*& action : entry->actions) {
        if (action && action->getTag() == tag) {
            Action* removed = action;
            action = nullptr;
            removed->release();
            break;
        }
    }
    if (!_updating) collectGarbage();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry || tag == Action::INVALID_TAG) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    if (_updating) {
        debugLog("ActionManager: update called from inside an update; ignored");
        return;
    }
    _updating = true;
    // Only what existed when the walk began is stepped: entries and actions added meanwhile
    // wait for the next frame.
    const std::size_t entryCount = _order.size();
    for (std::size_t i = 0; i < entryCount; ++i) {
        Entry* entry = _order[i];
        const std::size_t actionCount = entry->actions.size();
        for (std::size_t j = 0; j < actionCount && !entry->dropped && !entry->paused; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            action->retain(); // it may be removed, even its node cleaned up, by its own step
            action->step(dt);
            if (entry->actions[j] == action && action->isDone()) {
                action->stop();
                if (entry->actions[j] == action) {
                    entry->actions[j] = nullptr;
                    action->release();
                }
            }
            action->release();
        }
    }
    _updating = false;
    collectGarbage();
}

} // namespace engine
