// The first scene: the splash with its blinking caption while the game's large textures load
// off the main thread; then the sheets, the first save of the store and the sounds, and after
// at least 3 s of frame time the home menu.
#pragma once

#include <memory>
#include <string>

#include "engine/LayerColor.h"
#include "engine/Scene.h"

class LoadingScene : public engine::Scene {
public:
    static constexpr float kMinimumSeconds = 3.0f;

    // Autoreleased: constructed, then initScene.
    static LoadingScene* scene();

    // An opaque black layer as the first child; seeds the random generator with the time.
    LoadingScene();
    ~LoadingScene() override;

    // The splash ("splash_screen.png", scaled up to the window's height, never down) and the
    // blinking "loading..." caption.
    void initScene();

    // Schedules onLoadResource every frame.
    void onEnter() override;
    void onExit() override;

    // One loading step: the first issues the eight texture loads; later ones count frame time
    // and, once every load is in and kMinimumSeconds have passed, start the home scene (once).
    void onLoadResource(float dt);
    // Completion of one texture load; the texture itself (null when it failed) is not looked at.
    virtual void onLoaderSuccess(engine::Ref* sender);
    // The second stage, once every texture is cached: sheets, the store's save, the sounds.
    void loadResource();
    void preloadEffect(const std::string& file);
    void startGame();

    engine::LayerColor* backgroundLayer = nullptr; // child of the scene
    bool started = false;
    bool finished = false;
    int texturesRequested = 0;
    int texturesLoaded = 0;
    float elapsed = 0.0f;

private:
    // Load completions hold only a weak view of this: those that arrive after the scene is gone
    // find it expired and do nothing.
    std::shared_ptr<LoadingScene*> _self;
};
