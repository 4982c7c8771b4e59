// A frame animation: sprite frames shown one after another, `delayPerUnit` seconds each,
// played `loops` times. Animate (Animate.h) is the action that plays one on a sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.0f, unsigned loops = 1);
    ~Animation() override;

    // A null frame (a name the frame cache lacks, say) keeps its slot and time: the sprite
    // goes on showing what it showed before.
    void addSpriteFrame(SpriteFrame* frame);
    // A whole picture file as a frame; a missing picture gives a null frame and a log line.
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }

    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    // At least 1; for an animation without end, run its Animate in a RepeatForever.
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops > 0 ? loops : 1; }
    // When set, the sprite gets back the frame it had before once the Animate stops.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // One loop, in seconds.
    float getDuration() const { return static_cast<float>(_frames.size()) * _delayPerUnit; }
    Animation* clone() const;

private:
    Animation() = default;
    std::vector<SpriteFrame*> _frames; // retained, may hold nulls
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
