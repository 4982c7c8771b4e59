// Actions made of actions: one after another (Sequence), side by side (Spawn), n times
// (Repeat) and without end (RepeatForever). They retain their children and step them, so
// custom actions that do their work in step() behave inside them as they do alone.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/Action.h"

namespace engine {

// The shared stepping of composites: the elapsed time is counted once here, and the children
// get it through advance(); driven through update(t) by an ease it only moves forward.
class CompositeInterval : public ActionInterval {
public:
    void step(float dt) override;
    void update(float time) override;

protected:
    // Gives the children `time` seconds; sets _done and _overrun when the last one finishes.
    virtual void advance(float time) = 0;
    // Called when update reached 1 without the children all finished (float rounding).
    virtual void finish() = 0;
};

// Children run in order; the time a child leaves over in the step that finishes it goes to
// the next child in the same step (instant children take none).
class Sequence : public CompositeInterval {
public:
    // Null entries are skipped, so the terminated form create(a, b, nullptr) works as well.
    // With no action left: nullptr and a log line.
    template <class... Actions> static Sequence* create(Actions... actions) {
        static_assert((std::is_convertible_v<Actions, FiniteTimeAction*> && ...), "actions only");
        return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    void advance(float time) override;
    void finish() override;

    std::vector<FiniteTimeAction*> _actions;
    std::size_t _index = 0;
    bool _childFresh = true; // the current child has not had its start tick
};

// Children run together; done when the longest is.
class Spawn : public CompositeInterval {
public:
    template <class... Actions> static Spawn* create(Actions... actions) {
        static_assert((std::is_convertible_v<Actions, FiniteTimeAction*> && ...), "actions only");
        return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    void advance(float time) override;
    void finish() override;

    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
    bool _fresh = true;
};

// Runs its action `times` times, restarting it each time; leftover time carries over.
class Repeat : public CompositeInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    // Runs completed so far.
    unsigned getCompletedRuns() const { return _count; }

protected:
    void advance(float time) override;
    void finish() override;

    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1;
    unsigned _count = 0;
    bool _fresh = true;
};

// Never done. An inner action that takes no time runs once per step.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Has no meaning without an end; does nothing.
    void update(float) override {}
    void stop() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    FiniteTimeAction* _inner = nullptr;
    bool _fresh = true;
};

} // namespace engine
