// Plays a frame animation on a sprite.
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

// Steps a sprite through an animation's frames over a duration of the animation's own length times
// its loop count. startWithTarget finds the sprite, keeps its frame if asked and shows the first
// one; update turns progress into an index for showFrame, and stop puts the kept frame back. The
// action holds a reference to the animation from create until its destructor.
Animate* Animate::create(Animation* animation) {
    if (!animation) {
        debugLog("Animate: created without an animation");
        return nullptr;
    }
    auto* animate = new Animate();
    animation->retain();
    animate->_animation = animation;
    animate->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    animate->autorelease();
    return animate;
}

Animate::~Animate() {
    _animation->release();
    safeRelease(_originalFrame);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    // No index equals -1, so showFrame(0) takes effect even when an earlier run ended on frame 0.
    _currentFrame = -1;
    safeRelease(_originalFrame);
    // The action can still run without a sprite: showFrame then tracks the index and draws
    // nothing.
    if (!_sprite) {
        if (target) debugLog("Animate: %s is not a sprite", target->getDescription().c_str());
        return;
    }
    if (_animation->getRestoreOriginalFrame()) {
        _originalFrame = _sprite->getSpriteFrame();
        safeRetain(_originalFrame);
    }
    showFrame(0);
}

void Animate::showFrame(int index) {
    const auto& frames = _animation->getFrames();
    if (index == _currentFrame || index < 0 || static_cast<std::size_t>(index) >= frames.size()) return;
    _currentFrame = index;
    // A null frame still counts as shown, so the sprite keeps the previous picture for that step.
    if (_sprite && frames[index]) _sprite->setSpriteFrame(frames[index]);
}

void Animate::update(float time) {
    const auto count = static_cast<long>(_animation->getFrames().size());
    if (count == 0) return;
    // Frames are counted over all loops: 4 frames looped twice make 8 units, and time 0.5 gives
    // unit 4, which is frame 0 of the second pass.
    const long total = count * static_cast<long>(_animation->getLoops());
    // The small allowance keeps a boundary reached by summed frame times on its frame.
    long unit = static_cast<long>(std::floor(static_cast<double>(time) * static_cast<double>(total) + 1e-3));
    // At time 1 the unit would be 8 and wrap to frame 0; held at 7 it ends on the last frame, 3.
    unit = std::clamp(unit, 0L, total - 1);
    showFrame(static_cast<int>(unit % count));
}

void Animate::stop() {
    if (_sprite && _originalFrame) _sprite->setSpriteFrame(_originalFrame);
    safeRelease(_originalFrame);
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    // The copy gets its own frame list but shares the frame objects.
    return Animate::create(_animation->clone());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(_animation->getFrames().rbegin(), _animation->getFrames().rend());
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    // The factory does not take this flag, so it has to be carried over separately.
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

} // namespace engine
