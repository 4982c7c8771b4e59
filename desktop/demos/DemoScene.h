// The engine's demonstration scene: sprites from the generated sheets (a running figure,
// a mirrored and a turning one), labels in English and Vietnamese and a bitmap-font score,
// a clipped panel that a click pokes bullet holes into, draw-node shapes, a progress bar
// and a menu button that counts its presses.
#pragma once

#include "engine/Scene.h"

namespace engine {
class ClippingNode;
class Label;
class Node;
class ProgressTimer;
class Touch;
} // namespace engine

namespace desktop {

class DemoScene : public engine::Scene {
public:
    static DemoScene* create();
    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    int getPresses() const { return _presses; }

private:
    void buildPanel(const engine::Size& size);
    void pokeHole(const engine::Vec2& point);

    engine::ClippingNode* _panel = nullptr; // a child
    engine::Node* _holeStencils = nullptr;  // the panel's clipper's stencil
    engine::Node* _holeRims = nullptr;      // a child of the panel
    engine::ProgressTimer* _bar = nullptr;  // a child
    engine::Label* _pressesLabel = nullptr; // a child
    engine::Label* _scoreLabel = nullptr;   // a child
    float _time = 0.0f;
    int _presses = 0;
};

} // namespace desktop
