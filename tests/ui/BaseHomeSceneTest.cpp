// The scene base: background arithmetic, the popup slot and the back key, leaving the scene.
#include <gtest/gtest.h>

#include "app/ShellTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "scenes/HighScore.h"
#include "ui/BaseHomeScene.h"
#include "ui/CheckButton.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

using engine::Rect;
using engine::Vec2;
using engine::testing::EngineHarness;

namespace {

// A scene that binds the back key the way the menu scenes do.
class KeyedScene : public BaseHomeScene {
public:
    // The scene goes to the autorelease pool here, so a test hands it to runScene straight away
    // and never deletes it.
    static KeyedScene* create() {
        auto* scene = new KeyedScene();
        scene->autorelease();
        return scene;
    }
    KeyedScene() {
        auto* keys = engine::EventListenerKeyboard::create();
        // The capture is a bare pointer to the scene, so the listener must not outlive it. The
        // registration below ties it to the scene's place in the graph.
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
            onKeyReleased(code, event);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        // The scene's own list is what it clears from the dispatcher when it is left, so a
        // listener bound here has to be listed as well.
        listeners.pushBack(keys);
    }
};

// Takes the middle of the world box, so the point can be tapped directly whatever the node's
// anchor, parent or scale.
Vec2 centreOf(const engine::Node* node) {
    const Rect box = EngineHarness::worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

class BaseHomeSceneTest : public shell_test::ShellTest {};

} // namespace

// Follows one slot, popupLayer, through both meanings of the back key: with a popup in the slot
// the key closes it, with the slot empty it opens the quit popup.
TEST_F(BaseHomeSceneTest, BackKeyClosesTheHighScoreTableFirstAndThenOpensTheQuitPopup) {
    KeyedScene* scene = KeyedScene::create();
    harness.runScene(scene);

    // The handler is called directly, so no menu item has to be found and tapped; a null sender is
    // enough for it.
    scene->highScoreButtonHandler(nullptr);
    ASSERT_NE(scene->popupLayer, nullptr);
    EXPECT_EQ(scene->popupLayer->getParent(), scene);
    EXPECT_EQ(scene->popupLayer->getLocalZOrder(), 5);
    EXPECT_EQ(EngineHarness::findAllOf<HighScore>(scene).size(), 1u);

    // The slot is full, so this press must only close the table. Both the pointer and the scene's
    // children are checked, since clearing one does not prove the other.
    harness.pressBack();
    EXPECT_EQ(scene->popupLayer, nullptr);
    EXPECT_TRUE(EngineHarness::findAllOf<PopupTopLayer>(scene).empty()) << "the table is still shown";

    // The same key now meets an empty slot. The missing HighScore below shows that the new popup
    // is not the table opened again.
    harness.pressBack();
    ASSERT_NE(scene->popupLayer, nullptr);
    EXPECT_TRUE(EngineHarness::findAllOf<HighScore>(scene).empty());
    for (const char* button : {"quit", "rate", "close"})
        EXPECT_NE(EngineHarness::findByName(scene->popupLayer, button), nullptr) << button;

    // Its close button is the scene's infoCloseButtonHandler.
    harness.advance(1.1f);
    // The position is looked up after the clock has moved on, so the tap lands where the button
    // stands at that moment.
    harness.tap(centreOf(EngineHarness::findByName(scene->popupLayer, "close")));
    EXPECT_EQ(scene->popupLayer, nullptr);
    EXPECT_TRUE(EngineHarness::findAllOf<PopupTopLayer>(scene).empty());
    // Closing the quit popup must leave the game running; only the dialog goes.
    EXPECT_FALSE(harness.director()->isEnded());
}

TEST_F(BaseHomeSceneTest, TheTablesCloseButtonEmptiesTheSlot) {
    KeyedScene* scene = KeyedScene::create();
    harness.runScene(scene);
    scene->highScoreButtonHandler(nullptr);
    // Set to false by hand, so that the true expected after the tap can only come from closing the
    // table.
    scene->buttonsEnabled = false;
    harness.step();

    harness.tap(centreOf(EngineHarness::findByName(scene->popupLayer, "close")));
    EXPECT_EQ(scene->popupLayer, nullptr);
    EXPECT_TRUE(scene->buttonsEnabled);
    EXPECT_TRUE(EngineHarness::findAllOf<PopupTopLayer>(scene).empty());
}

// Covers a popup that is gone from the scene while nothing has told the scene to empty its slot.
TEST_F(BaseHomeSceneTest, APopupThatRemovedItselfLeavesTheSlotToTheNextBackKey) {
    KeyedScene* scene = KeyedScene::create();
    harness.runScene(scene);
    scene->highScoreButtonHandler(nullptr);
    PopupTopLayer* table = scene->popupLayer;
    ASSERT_NE(table, nullptr);
    table->setExitCallback([] {}); // leaves without telling the scene
    harness.step();
    // A touch that ends on the backdrop runs the exit callback and removes the layer, so this tap
    // takes the table down through the replaced callback.
    harness.tap({5, 5});
    EXPECT_EQ(table->getParent(), nullptr);
    EXPECT_TRUE(EngineHarness::findAllOf<PopupTopLayer>(scene).empty());

    // The press must not be spent on closing a table that has already left. A popup without a
    // parent counts as an empty slot, so the quit popup opens at once.
    harness.pressBack();
    ASSERT_NE(scene->popupLayer, nullptr);
    EXPECT_EQ(scene->popupLayer->getParent(), scene);
    EXPECT_NE(EngineHarness::findByName(scene->popupLayer, "quit"), nullptr);
    // The slot works normally again: the popup opened in place of the stale one is closed by the
    // next press.
    harness.pressBack();
    EXPECT_EQ(scene->popupLayer, nullptr);
}

TEST_F(BaseHomeSceneTest, BackgroundStretchesToTheWindowAndObjectsFollowItsScale) {
    harness.writePicture("half_bg.png", 568, 320);
    auto* scene = new BaseHomeScene();
    scene->autorelease();
    harness.runScene(scene);

    // The window is 1136 by 640 and the picture 568 by 320, so each factor is 2: 1136 / 568 and
    // 640 / 320.
    engine::Sprite* bg = scene->initBackground("half_bg.png", true);
    EXPECT_FLOAT_EQ(scene->scaleFactorX, 2.0f);
    EXPECT_FLOAT_EQ(scene->scaleFactorY, 2.0f);
    EXPECT_TRUE(EngineHarness::worldBox(bg).equals(Rect(0, 0, 1136, 640)));

    // The position is given in picture coordinates and multiplied by the factors: (100, 50)
    // becomes (200, 100). The object's lower left corner lands there, which is why the box origin
    // is compared.
    engine::Sprite* object = scene->addObjToScene("like.png", Vec2(100, 50), 1);
    const Rect box = EngineHarness::worldBox(object);
    EXPECT_FLOAT_EQ(box.origin.x, 200.0f);
    EXPECT_FLOAT_EQ(box.origin.y, 100.0f);
    EXPECT_EQ(object->getParent(), scene->contentLayer);

    // This variant ignores the factors and puts the middle of the object, not its corner, on the
    // given point.
    engine::Sprite* centred = scene->addObjToSceneNoScale("like.png", Vec2(100, 50), 1);
    EXPECT_TRUE(centreOf(centred).equals(Vec2(100, 50)));
}

// A strip is only ever widened to the window: 568 becomes 1136 with a scale of 2, while 1400 is
// already wider and keeps 1. Its height is left alone in both cases.
TEST_F(BaseHomeSceneTest, BackgroundPartStretchesOnlyANarrowerStrip) {
    harness.writePicture("strip_wide.png", 1400, 100);
    harness.writePicture("strip_narrow.png", 568, 100);
    const struct {
        const char* file;
        float stripScaleX;
        float factorX;
    } cases[] = {{"strip_wide.png", 1.0f, 1.0f}, {"strip_narrow.png", 2.0f, 2.0f}};
    // Each case gets a new scene, because scaleFactorX is kept in the scene and would carry over
    // from the strip before.
    for (const auto& c : cases) {
        auto* scene = new BaseHomeScene();
        scene->autorelease();
        harness.runScene(scene);
        // Counted first, so the check holds even if a new scene's content layer already has
        // children.
        const std::size_t before = scene->contentLayer->getChildrenCount();
        scene->initBackgroundPart(c.file, Vec2(568, 50), 3);
        ASSERT_EQ(scene->contentLayer->getChildrenCount(), before + 1);
        // The strip is the child added last, so this holds only while initBackgroundPart adds
        // nothing after it.
        engine::Node* strip = scene->contentLayer->getChildren().back();
        EXPECT_FLOAT_EQ(strip->getScaleX(), c.stripScaleX) << c.file;
        EXPECT_FLOAT_EQ(strip->getScaleY(), 1.0f) << c.file;
        // The horizontal factor follows the strip too, so objects placed later line up with it.
        EXPECT_FLOAT_EQ(scene->scaleFactorX, c.factorX) << c.file;
        EXPECT_EQ(strip->getPosition(), Vec2(568, 50)) << c.file;
        EXPECT_EQ(strip->getLocalZOrder(), 3) << c.file;
    }
}

TEST_F(BaseHomeSceneTest, MissingBackgroundKeepsTheScaleFactors) {
    // Both pictures are absent on purpose, so the strict resource check is turned off for this
    // test.
    shell_test::strictResources(false);
    engine::LogCapture log;
    auto* scene = new BaseHomeScene();
    scene->autorelease();
    harness.runScene(scene);
    scene->initBackground("no_such_background.png", true);
    scene->initBackgroundPart("no_such_strip.png", Vec2(0, 0), 0);
    // A picture that did not load has no size to divide by, so the factors must stay at 1 and
    // later objects keep their plain coordinates.
    EXPECT_FLOAT_EQ(scene->scaleFactorX, 1.0f);
    EXPECT_FLOAT_EQ(scene->scaleFactorY, 1.0f);
    EXPECT_TRUE(log.contains("no_such_background.png"));
}

TEST_F(BaseHomeSceneTest, CaptionedButtonHasItsGreyLabelAtTheCentre) {
    auto* scene = new BaseHomeScene();
    scene->autorelease();
    harness.runScene(scene);
    // The fourth argument decides the parent: with true the button is put into the scene's menu,
    // with false it comes back without a parent and the caller has to add it.
    MenuItemSpriteScale* inMenu =
        scene->initButtonLanguage("Play", nullptr, "menu_button_container", true, 40);
    MenuItemSpriteScale* loose =
        scene->initButtonLanguage("Play", nullptr, "menu_button_container", false, 40);
    EXPECT_EQ(inMenu->getParent(), scene->menu);
    EXPECT_EQ(loose->getParent(), nullptr);

    auto labels = EngineHarness::findAllOf<engine::Label>(inMenu);
    // An assertion rather than an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(labels.size(), 1u);
    const engine::Label* caption = labels.front();
    EXPECT_EQ(caption->getString(), "Play");
    EXPECT_EQ(caption->getFontFile(), "UVNBaiSau_R.TTF");
    EXPECT_FLOAT_EQ(caption->getFontSize(), 40.0f);
    EXPECT_EQ(caption->getColor(), engine::Color3B(117, 117, 117));
    const engine::Size size = inMenu->getContentSize();
    // A child's position counts from its parent's lower left corner, so half the button's size is
    // its centre.
    EXPECT_EQ(caption->getPosition(), Vec2(size.width / 2, size.height / 2));
}

TEST_F(BaseHomeSceneTest, LeavingTakesEveryListedListenerOffTheDispatcher) {
    auto* scene = new BaseHomeScene();
    scene->autorelease();
    harness.runScene(scene);
    engine::EventDispatcher* dispatcher = harness.director()->getEventDispatcher();
    // A fixed-priority listener belongs to no node: only the scene's list takes it off.
    auto* fixed = engine::EventListenerKeyboard::create();
    fixed->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    dispatcher->addEventListenerWithFixedPriority(fixed, 1);
    scene->listeners.pushBack(fixed);
    // Our own reference keeps the pointer valid after the scene and the dispatcher have let go of
    // the listener; the release at the end balances it.
    fixed->retain();

    // Running another scene is what makes the first one leave and clear its list.
    harness.runScene(engine::Scene::create());
    EXPECT_FALSE(dispatcher->hasEventListener(fixed));
    fixed->release();
}

TEST_F(BaseHomeSceneTest, VolumeFollowsTheCheckButtonAndIgnoresOtherSenders) {
    auto* scene = new BaseHomeScene();
    scene->autorelease();
    harness.runScene(scene);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // No callback is needed, since the test calls volumeButtonHandler itself and only the button's
    // state matters.
    CheckButton* button =
        CheckButton::buttonWithSprite(engine::Sprite::createWithSpriteFrameName("like.png"),
                                      engine::Sprite::createWithSpriteFrameName("fb.png"), nullptr);
    button->setState(false);
    scene->volumeButtonHandler(button);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // The default is the opposite of the expected value, so a setting that was never written fails
    // the check. The check for true below uses false for the same reason.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("volume", true));

    engine::LogCapture log;
    // A menu is a Ref but not a CheckButton. The handler must log this and leave the volume at 0
    // instead of reading a state the sender does not have.
    scene->volumeButtonHandler(scene->menu);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(log.contains("not a CheckButton"));

    button->setState(true);
    scene->volumeButtonHandler(button);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("volume", false));
}
