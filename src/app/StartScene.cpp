// The start scene's layout.
#include "app/StartScene.h"

#include "app/GameApplication.h"
#include "app/MenuItemSpriteScale.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"

namespace {

// The menu sheets the scene's buttons and popups take their frames from.
constexpr const char* kSheets[] = {"vornel47.plist", "vornel47_2.plist", "vornel47_3.plist",
                                   "vornel47_4.plist", "quangcao.plist"};

} // namespace

// The constructor has already done the whole layout, so the scene is complete here. It is
// autoreleased: the caller passes it on or retains it.
StartScene* StartScene::create() {
    auto* scene = new StartScene();
    scene->autorelease();
    return scene;
}

// Construction includes the layout, so initScene must not be called again from outside: a second
// call would add another title, more buttons and another key listener.
StartScene::StartScene() {
    initScene();
}

void StartScene::initScene() {
    // The sheets come first, because the buttons below look up their pictures by frame name.
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    initBackground("bg.png", true);

    engine::Label* title = engine::Label::createWithTTF("Kadrin Vornel", "UVNBaiSau.TTF", 90);
    title->setPosition(winSize.width / 2, winSize.height * 0.75f);
    title->setName("title");
    contentLayer->addChild(title, 2);

    MenuItemSpriteScale* rate = initButtonLanguage(
        getTextMuliLanguage("Rate", "Đánh giá", languageCode),
        [this](engine::Ref* sender) { rateButtonHandler(sender); }, "menu_button_container", true, 44);
    rate->setPosition(winSize.width / 2, winSize.height * 0.4f);
    rate->setName("rate");

    MenuItemSpriteScale* highScore =
        initButton("highscore_small.png", [this](engine::Ref* sender) { highScoreButtonHandler(sender); });
    // A fixed 130 below the rate button: in a window 640 high the two stand at 256 and 126.
    highScore->setPosition(winSize.width / 2, winSize.height * 0.4f - 130);
    highScore->setName("highscore");

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // Registered with this scene as its node, because the callback uses the scene through a plain
    // pointer.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    listeners.pushBack(keys);
}
