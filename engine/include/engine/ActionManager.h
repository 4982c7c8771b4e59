// Runs the actions of every node once a frame (the director's), honouring node pause.
#pragma once

#include <cstddef>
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

    // Retains the action and starts it on `target` at once; its start tick comes with the
    // next update. A target is retained while it has actions here, so an action can never
    // outlive its node (Node::cleanup removes them). `paused` applies to a target that has no
    // actions yet; one that has keeps its state. Null arguments are refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Removes the first action of `target` with that tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Pause state belongs to targets that have actions; see addAction.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt, targets in the order they got their
    // first action; finished actions are stopped, removed and released. Adding or removing
    // actions (or whole nodes) from an action's step is safe; actions added during the update
    // get their start tick in the next one.
    void update(float dt);

private:
    struct Entry;
    Entry* findEntry(const Node* target) const;
    void releaseActions(Entry* entry);
    void dropEntry(Entry* entry);
    void collectGarbage();

    std::unordered_map<const Node*, Entry*> _targets;
    std::vector<Entry*> _order; // entries in the order their targets first got an action
    bool _updating = false;
};

} // namespace engine
