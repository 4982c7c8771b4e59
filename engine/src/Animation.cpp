// Frame animations.
#include "engine/Animation.h"

#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

// Builds frame lists with a delay and a loop count. The create functions and clone return
// autoreleased objects, so a caller that keeps one must retain it. Frames enter through
// addSpriteFrame, which takes one reference that the destructor gives back; null entries are
// allowed.
Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : _frames) {
        if (frame) frame->release();
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frame->retain();
    _frames.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        debugLog("Animation: no picture \"%s\" for a frame", filename.c_str());
        // The null entry holds the place of the missing picture, so later frames keep their index
        // and their timing.
        addSpriteFrame(nullptr);
        return;
    }
    const Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height)));
}

Animation* Animation::clone() const {
    // The frames are retained once more by the copy, not duplicated.
    Animation* copy = createWithSpriteFrames(_frames, _delayPerUnit, _loops);
    copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

} // namespace engine
