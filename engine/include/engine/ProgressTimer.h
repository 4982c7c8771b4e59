// A progress bar: shows the part of a sprite that the percentage uncovers. The bar grows
// from its midpoint along the change rate: midpoint (0, 0.5) with rate (1, 0) fills from
// the left end, (0.5, 0.5) with (1, 0) from the middle outwards, rate (0, 1) vertically.
#pragma once

#include "engine/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // The sprite is retained, not added as a child; its picture, colour and opacity are
    // drawn with the timer's transform. Content size and anchor follow the sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);
    NodeKind getKind() const override { return NodeKind::ProgressTimer; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Clamped to 0-100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    // Fractions of the content size, each clamped to 0-1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // Shrinks from the far end instead.
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }

    // The shown part as fractions of the content size: (min x, min y) to (max x, max y).
    Rect getVisibleFraction() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    ProgressTimer() = default;

private:
    Sprite* _sprite = nullptr; // retained
    Type _type = Type::BAR;
    float _percentage = 0.0f;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    bool _reverse = false;
};

} // namespace engine
