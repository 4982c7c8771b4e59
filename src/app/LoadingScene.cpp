// The loading scene: splash, asynchronous texture loads, the second stage and the switch home.
#include "app/LoadingScene.h"

#include <cstdlib>

#include "app/GameResources.h"
#include "app/HomeScene.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "persistence/DataEncrypt.h"

namespace {

// Shows the splash while textures load in the background and decides when the home menu may
// appear. onEnter schedules a step that runs each frame; its first call issues the loads, and the
// last completion runs the second stage in loadResource. Later steps compare the two texture
// counters and the elapsed time before they switch scenes.
constexpr const char* kStepKey = "onLoadResource";

} // namespace

LoadingScene* LoadingScene::scene() {
    auto* scene = new LoadingScene();
    scene->initScene();
    scene->autorelease();
    return scene;
}

LoadingScene::LoadingScene() : _self(std::make_shared<LoadingScene*>(this)) {
    engine::Scene::init();
    backgroundLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    addChild(backgroundLayer);
    // Through the clock seam, so that a run with the clock fixed repeats exactly.
    srand48(static_cast<long>(engine::Clock::nowSeconds())); // its low 32 bits seed, on any processor
}

// Emptied before the members go, so a completion that reaches the box finds null instead of a dead
// scene.
LoadingScene::~LoadingScene() {
    *_self = nullptr;
}

void LoadingScene::initScene() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GameResources::kSplashSheet);
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* splash = engine::Sprite::create("splash_screen.png");
    splash->setPosition(win.width / 2, win.height / 2);
    const float height = splash->getContentSize().height;
    // A missing picture has no height: it stays at scale 1 instead of growing without bound.
    if (height > 0.0f && win.height / height > 1.0f) splash->setScale(win.height / height);
    backgroundLayer->addChild(splash);

    engine::Label* caption = engine::Label::createWithTTF("loading...", "UVNBaiSau_R.TTF", 35);
    caption->setPosition(win.width * 0.5f, 150.0f);
    // As a child of the splash, the caption is placed in the picture's space and scales with it.
    splash->addChild(caption);
    caption->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeOut::create(0.5f), engine::DelayTime::create(0.2f), engine::FadeIn::create(0.5f))));
}

void LoadingScene::onEnter() {
    engine::Scene::onEnter();
    schedule([this](float dt) { onLoadResource(dt); }, 0.0f, kStepKey);
}

void LoadingScene::onExit() {
    // Must use the key given to schedule. started is not reset, so entering again continues from
    // the present counts.
    unschedule(kStepKey);
    engine::Scene::onExit();
}

void LoadingScene::onLoadResource(float dt) {
    if (finished) return;
    if (!started) {
        started = true;
        texturesLoaded = 0;
        // Set in full before the first request: a completion that comes back at once cannot make
        // the counters match early.
        texturesRequested = static_cast<int>(GameResources::kLoadingTextures.size());
        std::weak_ptr<LoadingScene*> self = _self;
        for (const char* texture : GameResources::kLoadingTextures) {
            engine::TextureCache::getInstance()->addImageAsync(texture, [self](engine::Texture2D* loaded) {
                if (auto alive = self.lock(); alive && *alive) (*alive)->onLoaderSuccess(loaded);
            });
        }
        return;
    }
    // The last completion has already run loadResource when the counters match, so the home scene
    // finds its sprite frames registered.
    if (texturesLoaded == texturesRequested) {
        if (elapsed >= kMinimumSeconds) {
            // Set first, so a further step before the replacement takes effect does nothing.
            finished = true;
            startGame();
        } else {
            elapsed += dt;
        }
    } else if (elapsed < kMinimumSeconds) {
        // Time also counts during loading, so the minimum is not added on top: after loads lasting
        // 5 s, the next step goes home.
        elapsed += dt;
    }
}

// A failed load counts as well, so a missing picture cannot hold the scene here.
void LoadingScene::onLoaderSuccess(engine::Ref* /*sender*/) {
    ++texturesLoaded;
    if (texturesLoaded == texturesRequested) loadResource();
}

void LoadingScene::loadResource() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : GameResources::kGameSheets) frames->addSpriteFramesWithFile(sheet);
    frames->addSpriteFramesWithFile(GameResources::kPromotionSheet);
    DataEncrypt::share()->save();
    for (const char* sound : GameResources::kPreloadedSounds) preloadEffect(sound);
}

void LoadingScene::preloadEffect(const std::string& file) {
    engine::AudioEngine::getInstance()->preloadEffect(file.c_str());
}

void LoadingScene::startGame() {
    engine::Director::getInstance()->replaceScene(HomeScene::scene());
}
