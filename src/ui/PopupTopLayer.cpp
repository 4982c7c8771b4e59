// The modal backdrop: a swallowing touch listener for as long as the layer is on stage.
#include "ui/PopupTopLayer.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"

PopupTopLayer* PopupTopLayer::create(const engine::Color4B& color) {
    auto* layer = new PopupTopLayer();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PopupTopLayer::~PopupTopLayer() = default;

void PopupTopLayer::setExitCallback(std::function<void()> callback) {
    exitCallback = std::move(callback);
    exitCallbackSet = true;
}

void PopupTopLayer::onEnter() {
    engine::LayerColor::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void PopupTopLayer::onExit() {
    engine::LayerColor::onExit();
    getEventDispatcher()->removeEventListenersForTarget(this);
}

bool PopupTopLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;
}

void PopupTopLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (!exitCallbackSet) return;
    // The callback may drop the last outside reference to this layer.
    retain();
    if (exitCallback) exitCallback();
    removeFromParentAndCleanup(true);
    release();
}
