// The launch sequence and the background/foreground handling of the application object.
#include "app/GameApplication.h"

#include "app/GameResources.h"
#include "app/LoadingScene.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "objects/Playfield.h"
#include "online/AccountSystem.h"
#include "persistence/DataEncrypt.h"
#include "platform/AnalyticsService.h"
#include "platform/HostEvents.h"
#include "platform/JavaCallbacks.h"
#include "platform/PlatformServices.h"
#include "platform/ReviewPrompt.h"
#include "platform/SocialSdk.h"
#include "platform/VideoAds.h"

// Starts the game and carries it through pauses. The launch readies the services first, then the
// view, its design resolution and the resources, and runs the first scene last, because each later
// step uses what the earlier ones set up. Going to the background saves and silences the game, and
// coming back restarts the frame loop and the music.
void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::View::setGLContextAttrs(attrs);
}

// The width is fixed and the height follows the frame's shape: a 1920 x 1080 frame gives 1136 x
// 639, and a 2400 x 1080 frame gives 1136 x 511.2.
engine::Size GameApplication::designSizeForFrame(const engine::Size& frameSize) {
    // Also keeps the division below from a zero width.
    if (frameSize.width <= 0.0f || frameSize.height <= 0.0f) {
        // No usable frame: the shape of the reference device, so layout still works.
        engine::debugLog("GameApplication: frame %.1f x %.1f is empty, using 1136 x 640",
                         static_cast<double>(frameSize.width), static_cast<double>(frameSize.height));
        return {Playfield::kDesignWidth, Playfield::kDesignHeight};
    }
    return {Playfield::kDesignWidth, Playfield::kDesignWidth * frameSize.height / frameSize.width};
}

bool GameApplication::applicationDidFinishLaunching() {
    // Read first, because the review prompt's texts below are chosen by it.
    languageCode = engine::Application::getCurrentLanguageCode();

    // The host's login dialog answers through the bridge, which knows nothing of the account.
    installHostEvents();
    // The lambda captures nothing and looks the account system up on each message, so it does not
    // depend on this object.
    setLoginMessageForwarder([](int code, const char* userName, const char* password) {
        AccountSystem::system()->onLoginMessage(code, userName, password);
    });

    AnalyticsService& analytics = PlatformServices::analytics();
    analytics.initialize();
    analytics.startSession();

    PlatformServices::social().initialize();

    ReviewPrompt& prompt = PlatformServices::reviewPrompt();
    prompt.setTitle(getTextMuliLanguage("Kadrin Vornel", "Kadrin Vornel", languageCode));
    prompt.setMessage(getTextMuliLanguage("If you like this game, rate us",
                                          "Bạn có thể dánh giá game này ko?", languageCode));
    prompt.setCancelButtonTitle(getTextMuliLanguage("Cancel", "Đóng", languageCode));
    prompt.setRateButtonTitle(getTextMuliLanguage("Rate", "Đánh giá", languageCode));
    prompt.setRateLaterButtonTitle(getTextMuliLanguage("Rate Later", "Đánh giá sau", languageCode));
    prompt.initialize();

    VideoAds::system();

    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    // A view the director already has is kept; one is created only when there is none.
    if (!view) {
        view = engine::View::create(kWindowName);
        if (!view) {
            engine::debugLog("GameApplication: no view could be created");
            // Gives up before any scene runs, with the services above already started.
            return false;
        }
        director->setOpenGLView(view);
    }
    // The design area has the frame's own proportions, so fitting all of it into the frame leaves
    // no bars at the edges.
    const engine::Size design = designSizeForFrame(view->getFrameSize());
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);

    // Must come before the sheet is loaded, which is named without a folder and found through
    // these paths.
    GameResources::useSearchPaths();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GameResources::kSplashSheet);

    director->runWithScene(createFirstScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // A phone may stop the process at any time once it is in the background.
    DataEncrypt::flushSaves();
    // The return to the foreground does not start a new session, so analytics stays stopped after
    // the first pause.
    PlatformServices::analytics().stopSession();
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

// Virtual, so a subclass can launch into another scene and keep the rest of the sequence.
engine::Scene* GameApplication::createFirstScene() {
    return LoadingScene::scene();
}
