// Sprites: a texture rectangle or sprite frame as a node. Whatever is missing, the sprite
// exists and draws nothing.
#include "engine/Sprite.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Every create() returns a sprite: an empty one when its picture or frame is missing.
template <class Init> Sprite* makeSprite(Init init) {
    auto* sprite = new Sprite();
    init(sprite);
    // The caller gets no reference of its own and has to retain the sprite, or add it to a parent,
    // to keep it.
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    if (!texture) return Rect::ZERO;
    return Rect(Vec2::ZERO, texture->getContentSize());
}

} // namespace

Sprite::~Sprite() {
    safeRelease(_texture);
    releaseFrame();
}

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite* s) { s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite([&](Sprite* s) { s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return makeSprite([&](Sprite* s) { s->initWithSpriteFrameName(frameName); });
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    initWithTexture(texture, wholeTexture(texture), false);
    // The result reports whether the picture loaded. The sprite is initialised either way, with no
    // texture and an empty rectangle on failure.
    return texture != nullptr;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // Without a texture the requested rectangle is dropped too, so the content size becomes zero.
    initWithTexture(texture, texture ? rect : Rect::ZERO, false);
    return texture != nullptr;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    return initWithTexture(texture, wholeTexture(texture), false);
}

// Every other init path runs through here. It resets flipping, frame and trim offset, so a sprite
// that is initialised again keeps nothing from its earlier picture.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _flippedX = _flippedY = false;
    releaseFrame();
    if (texture != _texture) {
        safeRetain(texture);
        safeRelease(_texture);
        _texture = texture;
    }
    // This has to be cleared before setTextureRect, which adds it into _offsetPosition.
    _frameOffset = Vec2::ZERO;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        initWithTexture(nullptr, Rect::ZERO, false);
        return false;
    }
    // This call sets up the node and its base state. setSpriteFrame then replaces the content size
    // with the untrimmed size and applies the trim offset, so the order matters.
    initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    setSpriteFrame(frame);
    // A frame whose texture cannot be loaded is still kept, but the result is false.
    return _texture != nullptr;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    // One leading '#' is dropped, so "#hero.png" looks up "hero.png". setSpriteFrame takes its
    // name as it stands.
    const std::string name = !frameName.empty() && frameName.front() == '#' ? frameName.substr(1) : frameName;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (!frame) {
        FileUtils::reportMissingResource("sprite frame", name);
        initWithTexture(nullptr, Rect::ZERO, false);
        return false;
    }
    return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        safeRetain(texture);
        safeRelease(_texture);
        _texture = texture;
    }
    // The held frame describes the old picture, so it goes along with its trim offset before the
    // whole new texture is shown.
    releaseFrame();
    _frameOffset = Vec2::ZERO;
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance()->addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    // The frame offset runs from the centre of the untrimmed picture to the centre of the trimmed
    // one, and this turns it into a corner position. An untrimmed size of 100x80, a rectangle of
    // 60x40 and an offset of (5, -10) give (20 + 5, 20 - 10) = (25, 10).
    _offsetPosition = Vec2((untrimmedSize.width - rect.size.width) / 2.0f + _frameOffset.x,
                           (untrimmedSize.height - rect.size.height) / 2.0f + _frameOffset.y);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        debugLog("Sprite::setSpriteFrame: null frame on %s; ignored", getDescription().c_str());
        return;
    }
    // Retaining first matters when the frame is the one already held: releasing it first could
    // destroy it before it is stored again.
    frame->retain();
    releaseFrame();
    _frame = frame;
    // For a frame made from a file name, this call may be what loads the texture.
    Texture2D* texture = frame->getTexture();
    if (texture != _texture) {
        safeRetain(texture);
        safeRelease(_texture);
        _texture = texture;
    }
    // As in the init path, the offset must be in place before setTextureRect uses it.
    _frameOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
    if (!frame) {
        FileUtils::reportMissingResource("sprite frame", frameName);
        return;
    }
    setSpriteFrame(frame);
}

// The frame is built from the current state on the first request and then kept, so further calls
// return the same object. The sprite holds the reference; a caller that keeps the frame must
// retain it.
SpriteFrame* Sprite::getSpriteFrame() {
    if (!_frame) {
        // _contentSize serves as the original size because setTextureRect stored the untrimmed
        // size there.
        _frame = SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _frameOffset, _contentSize);
        _frame->retain();
    }
    return _frame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == _frame) return true;
    // A different frame object still matches when it shows the same region of the same texture.
    // Trim offset and original size are not compared.
    return frame->getTexture() == _texture && frame->getRect().equals(_rect) &&
           frame->isRotated() == _rectRotated;
}

void Sprite::releaseFrame() {
    safeRelease(_frame);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Empty sprites and empty rectangles end here, so the quad below always has a texture and a
    // positive size.
    if (!_texture || _rect.size.width <= 0.0f || _rect.size.height <= 0.0f) return;
    TexturedQuad quad;
    quad.texture = _texture;
    quad.textureRect = _rect;
    quad.rotated = _rectRotated;
    // A flipped sprite mirrors its trim offset too, so the picture mirrors about the centre.
    Vec2 offset = _offsetPosition;
    // With a content width of 100, an offset of 25 and a picture 60 wide, the right margin is 15,
    // and that becomes the new left offset: 100 - 25 - 60 = 15.
    if (_flippedX) offset.x = _contentSize.width - _offsetPosition.x - _rect.size.width;
    if (_flippedY) offset.y = _contentSize.height - _offsetPosition.y - _rect.size.height;
    // The rectangle's size is the upright one even for a rotated frame, so the destination needs
    // no swap.
    quad.destination = Rect(offset, _rect.size);
    quad.flippedX = _flippedX;
    quad.flippedY = _flippedY;
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexturedQuad(quad, nodeToWorld);
}

std::string Sprite::getDescription() const {
    std::string description = Node::getDescription();
    char extra[96];
    std::snprintf(extra, sizeof extra, " texture %s rect (%g, %g, %g, %g)", _texture ? "yes" : "none",
                  static_cast<double>(_rect.origin.x), static_cast<double>(_rect.origin.y),
                  static_cast<double>(_rect.size.width), static_cast<double>(_rect.size.height));
    // The extra text goes in front of the last character of the base description, which therefore
    // must not be empty.
    description.insert(description.size() - 1, extra);
    return description;
}

} // namespace engine
