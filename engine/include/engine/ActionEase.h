// Easing: an action that drives another through a curve of its progress. Every curve is
// exactly 0 at t = 0 and exactly 1 at t = 1; bounce, elastic and back overshoot in between.
#pragma once

#include "engine/Action.h"

namespace engine {

// The curves themselves, t in [0, 1].
namespace easing {
float bounceOut(float t);
// `period` is the length of one swing as a fraction of the whole (0.3 by default).
float elasticOut(float t, float period);
float easeIn(float t, float rate);  // t^rate
float easeOut(float t, float rate); // t^(1/rate)
float sineOut(float t);
float backOut(float t);
} // namespace easing

// The inner action is stepped through update(t) with the curve applied: composites inside
// an ease move forward only.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    ActionInterval* getInnerAction() const { return _inner; }
    // False, with a log line, without an action.
    bool initWithAction(ActionInterval* action);

protected:
    virtual float ease(float t) const = 0;

    ActionInterval* _inner = nullptr; // retained
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

protected:
    float ease(float t) const override { return easing::bounceOut(t); }
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;

protected:
    float ease(float t) const override { return easing::elasticOut(t, _period); }
    float _period = 0.3f;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

protected:
    float ease(float t) const override { return easing::easeIn(t, _rate); }
    float _rate = 2.0f;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

protected:
    float ease(float t) const override { return easing::easeOut(t, _rate); }
    float _rate = 2.0f;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;

protected:
    float ease(float t) const override { return easing::sineOut(t); }
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

protected:
    float ease(float t) const override { return easing::backOut(t); }
};

} // namespace engine
