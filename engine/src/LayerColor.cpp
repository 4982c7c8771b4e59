// Colour layers: a filled rectangle of the layer's content size.
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

// Builds a layer with its own colour, opacity and size and draws it as one solid rectangle. The
// init paths all end in the three-argument initWithColor, whose fields draw later combines with
// what the ancestors pass down. The size is kept only as the content size, so a resize shows at
// the next draw without further calls.
LayerColor* LayerColor::create() {
    return createNode<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    // A failed layer is deleted directly, since it has not been handed to autorelease yet.
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    // Alpha 0 makes draw return early until an opacity is set.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sets the window's size, so the layer's own size must follow it.
    if (!Layer::init()) return false;
    _color = color.rgb();
    _opacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const std::uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    renderer.drawSolidRect(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height),
                           Color4B(getDisplayedColor(), opacity), nodeToWorld);
}

} // namespace engine
