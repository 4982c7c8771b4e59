// Progress bars: the sprite's picture cut to the uncovered fraction.
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() {
    safeRelease(_sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    safeRetain(sprite);
    safeRelease(_sprite);
    _sprite = sprite;
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

Rect ProgressTimer::getVisibleFraction() const {
    const float alpha = _percentage / 100.0f;
    // Along an axis with rate r the bar spans r·alpha + (1 − r): a rate of 0 keeps it whole.
    const Vec2 half = Vec2(_barChangeRate.x * alpha + (1.0f - _barChangeRate.x),
                           _barChangeRate.y * alpha + (1.0f - _barChangeRate.y)) *
                      0.5f;
    Vec2 low = _midpoint - half;
    Vec2 high = _midpoint + half;
    // A bar that would stick out of the picture is pushed back in, so a midpoint at an end
    // grows from that end.
    if (low.x < 0.0f) {
        high.x -= low.x;
        low.x = 0.0f;
    }
    if (high.x > 1.0f) {
        low.x -= high.x - 1.0f;
        high.x = 1.0f;
    }
    if (low.y < 0.0f) {
        high.y -= low.y;
        low.y = 0.0f;
    }
    if (high.y > 1.0f) {
        low.y -= high.y - 1.0f;
        high.y = 1.0f;
    }
    if (_reverse) {
        // The complement along each changing axis, from the far end.
        if (_barChangeRate.x > 0.0f) {
            const float w = high.x - low.x;
            low.x = 1.0f - high.x;
            high.x = low.x + w;
        }
        if (_barChangeRate.y > 0.0f) {
            const float h = high.y - low.y;
            low.y = 1.0f - high.y;
            high.y = low.y + h;
        }
    }
    return Rect(low.x, low.y, std::max(high.x - low.x, 0.0f), std::max(high.y - low.y, 0.0f));
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_sprite || !_sprite->getTexture()) return;
    const Rect& rect = _sprite->getTextureRect();
    if (rect.size.width <= 0.0f || rect.size.height <= 0.0f) return;
    const Rect f = getVisibleFraction();
    if (f.size.width <= 0.0f || f.size.height <= 0.0f) return;

    TexturedQuad quad;
    quad.texture = _sprite->getTexture();
    quad.rotated = _sprite->isTextureRectRotated();
    const float w = rect.size.width, h = rect.size.height;
    if (!quad.rotated) {
        // Texture rows run down; the fractions run up.
        quad.textureRect = Rect(rect.origin.x + f.getMinX() * w, rect.origin.y + (1.0f - f.getMaxY()) * h,
                                f.size.width * w, f.size.height * h);
    } else {
        // Stored turned a quarter clockwise: the picture's x runs down the sheet, its y across.
        quad.textureRect = Rect(rect.origin.x + f.getMinY() * h, rect.origin.y + f.getMinX() * w,
                                f.size.width * w, f.size.height * h);
    }
    const Vec2 offset = _sprite->getOffsetPosition();
    quad.destination =
        Rect(offset.x + f.getMinX() * w, offset.y + f.getMinY() * h, f.size.width * w, f.size.height * h);
    const Color3B own = getDisplayedColor();
    const Color3B pic = _sprite->getColor();
    quad.color = Color4B(static_cast<std::uint8_t>(own.r * pic.r / 255),
                         static_cast<std::uint8_t>(own.g * pic.g / 255),
                         static_cast<std::uint8_t>(own.b * pic.b / 255),
                         static_cast<std::uint8_t>(getDisplayedOpacity() * _sprite->getOpacity() / 255));
    renderer.drawTexturedQuad(quad, nodeToWorld);
}

} // namespace engine
