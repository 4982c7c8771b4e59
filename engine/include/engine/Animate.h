// The interval action that plays an Animation on a sprite. The frame shown follows from the
// time played: frame i of a loop from i × delay on, so the boundaries fall on exact frames.
#pragma once

#include "engine/Action.h"

namespace engine {

class Animation;
class SpriteFrame;
class Sprite;

class Animate : public ActionInterval {
public:
    // nullptr, with a log line, without an animation. Lasts frames × delay × loops.
    static Animate* create(Animation* animation);
    ~Animate() override;

    // Shows the first frame at once. A target that is not a sprite is logged and left alone.
    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

    Animation* getAnimation() const { return _animation; }
    // Index into the animation's frames of the frame shown last; -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

private:
    Animate() = default;
    void showFrame(int index);

    Animation* _animation = nullptr;       // retained
    Sprite* _sprite = nullptr;             // the target, when it is a sprite
    SpriteFrame* _originalFrame = nullptr; // retained while running, for restoreOriginalFrame
    int _currentFrame = -1;
};

} // namespace engine
