// Runs the actions of every node once a frame (the director's), honouring node pause.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Retains the action and starts it on `target` at once.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt; finished actions are stopped,
    // removed and released. Actions added or removed by an action's step are safe.
    void update(float dt);

private:
    struct Entry;
    std::unordered_map<const Node*, Entry*> _targets;
    std::vector<const Node*> _order; // targets in the order they first got an action
    Entry* _current = nullptr;
    bool _currentSalvaged = false;
};

} // namespace engine
