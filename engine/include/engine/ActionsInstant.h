// Instant actions: done in the step that runs them, usually the last links of a sequence.
#pragma once

#include <functional>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float time) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

protected:
    std::function<void()> _function;
};

// Calls a function once with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float time) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

protected:
    std::function<void(Node*)> _function;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float time) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float time) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float time) override;
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }
};

// Takes the target out of its parent, by default with cleanup (which stops its actions; the
// action that is running finishes its step safely).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float time) override;
    RemoveSelf* clone() const override { return create(_cleanup); }
    RemoveSelf* reverse() const override { return nullptr; }

protected:
    bool _cleanup = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float time) override;
    Place* clone() const override { return create(_position); }
    Place* reverse() const override { return nullptr; }

protected:
    Vec2 _position;
};

// Mirrors a sprite; on any other node it does nothing but log.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float time) override;
    FlipX* clone() const override { return create(_flipped); }
    FlipX* reverse() const override { return create(!_flipped); }

protected:
    bool _flipped = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void update(float time) override;
    FlipY* clone() const override { return create(_flipped); }
    FlipY* reverse() const override { return create(!_flipped); }

protected:
    bool _flipped = false;
};

} // namespace engine
