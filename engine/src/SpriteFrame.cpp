// Sprite frames: texture rectangles with their sheet layout.
#include "engine/SpriteFrame.h"

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

// Describes a region of a texture together with its rotation, trim offset and untrimmed size. A
// frame starts either from a texture, which it retains, or from a file name, in which case
// getTexture loads the texture on first use. A failed load is remembered and not tried again. The
// factories return autoreleased frames, so whoever keeps one must retain it.
SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return create(textureFile, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->_textureFilename = textureFile;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    safeRelease(_texture);
}

Texture2D* SpriteFrame::getTexture() {
    if (!_texture && !_textureFilename.empty() && !_textureMissing) {
        _texture = TextureCache::getInstance()->addImage(_textureFilename);
        if (_texture) {
            // The frame holds its own reference, so the texture stays alive for it whatever the
            // texture cache does later.
            _texture->retain();
        } else {
            _textureMissing = true; // reported once
        }
    }
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new SpriteFrame();
    // The pointer is copied without calling getTexture, so cloning an unloaded frame loads
    // nothing; the clone does that itself when asked.
    copy->setTexture(_texture);
    copy->_textureFilename = _textureFilename;
    // A clone of a frame whose file is missing inherits the failure and does not try the load
    // again.
    copy->_textureMissing = _textureMissing;
    copy->_rect = _rect;
    copy->_rotated = _rotated;
    copy->_offset = _offset;
    copy->_originalSize = _originalSize;
    copy->autorelease();
    return copy;
}

} // namespace engine
