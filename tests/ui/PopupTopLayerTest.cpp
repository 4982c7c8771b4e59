// The modal backdrop: touches stop at it, the dialog's own buttons above it still work.
#include <gtest/gtest.h>

#include <vector>

#include "app/ShellTestSupport.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Menu.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

using engine::Vec2;

namespace {

// Sets up a scene where touches can land on a button or fall through to the scene's listener, then
// lays a popup over it. Three counters tell where each touch ended up: the scene's button, the
// scene's listener or the dialog's button.
class PopupTopLayerTest : public shell_test::ShellTest {
protected:
    // A scene with a button at (300, 200) and a whole-set touch listener, as the menus and
    // the game scene have.
    void SetUp() override {
        ShellTest::SetUp();
        scene = engine::Scene::create();
        MenuItemSpriteScale* button =
            MenuItemSpriteScale::create("like.png", 0.95f, [this](engine::Ref*) { ++sceneButton; });
        button->setPosition(300, 200);
        engine::Menu* menu = engine::Menu::create({button});
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu);
        auto* touches = engine::EventListenerTouchAllAtOnce::create();
        touches->onTouchesBegan = [this](const std::vector<engine::Touch*>&, engine::Event*) {
            ++sceneTouches;
        };
        // Bound to the scene itself, the listener comes after the scene's children, so it counts
        // only touches that nothing above has swallowed.
        harness.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        harness.runScene(scene);
    }

    PopupTopLayer* openPopup() {
        PopupTopLayer* popup = PopupTopLayer::create(engine::Color4B(0, 0, 0, 200));
        popup->setPosition(Vec2::ZERO);
        MenuItemSpriteScale* ok =
            MenuItemSpriteScale::create("fb.png", 0.95f, [this](engine::Ref*) { ++dialogButton; });
        ok->setPosition(600, 300);
        engine::Menu* menu = engine::Menu::create({ok});
        menu->setPosition(Vec2::ZERO);
        popup->addChild(menu);
        // Order 5 lifts the popup over the menu, which was added with the default order. The scene
        // owns it from here on, and the returned pointer is good while it stays there.
        scene->addChild(popup, 5);
        harness.step();
        return popup;
    }

    engine::Scene* scene = nullptr;
    int sceneButton = 0;
    int sceneTouches = 0;
    int dialogButton = 0;
};

} // namespace

TEST_F(PopupTopLayerTest, TouchesStopAtTheBackdropAndTheDialogButtonsStillWork) {
    harness.tap({300, 200});
    ASSERT_EQ(sceneButton, 1);
    ASSERT_EQ(sceneTouches, 0) << "the menu swallows its own touches";
    // No button lies at this point, so the touch reaches the scene. Both counters now stand at 1,
    // which gives the later checks something to compare with.
    harness.tap({900, 500});
    ASSERT_EQ(sceneTouches, 1);

    PopupTopLayer* popup = openPopup();
    EXPECT_EQ(popup->getContentSize(), harness.director()->getWinSize());
    // Over the scene's button, over empty space and near the corner: none of them may get past the
    // backdrop.
    for (Vec2 point : {Vec2(300, 200), Vec2(900, 500), Vec2(1, 1)}) harness.tap(point);
    harness.tap({600, 300});
    // Still the counts from before the popup opened; only the dialog's button has gained a press.
    EXPECT_EQ(sceneButton, 1);
    EXPECT_EQ(sceneTouches, 1);
    EXPECT_EQ(dialogButton, 1);
    // Without an exit callback only its owner takes it down.
    EXPECT_EQ(popup->getParent(), scene);

    popup->removeFromParentAndCleanup(true);
    // A listener left behind would go on swallowing touches for a layer that is no longer shown.
    EXPECT_EQ(harness.director()->getEventDispatcher()->getListenerCountForTarget(popup), 0u);
    harness.tap({300, 200});
    EXPECT_EQ(sceneButton, 2);
}

TEST_F(PopupTopLayerTest, ExitCallbackRunsWhenATouchEndsAndTheLayerGoes) {
    PopupTopLayer* popup = openPopup();
    int exits = 0;
    popup->setExitCallback([&] { ++exits; });
    // The press alone must not close the popup; the callback waits for the touch to end.
    harness.touchBegan({900, 500});
    EXPECT_EQ(exits, 0);
    harness.touchEnded({900, 500});
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(engine::testing::EngineHarness::findAllOf<PopupTopLayer>(scene).empty());
    harness.tap({900, 500});
    // Exactly 1: the touch that closed the popup never reached the scene, and the tap after it
    // did.
    EXPECT_EQ(sceneTouches, 1);
}
