// The keys' focus in menus: Tab and the arrows move it, Enter presses the focused item, the
// frontmost menu takes the keys, and the focus is drawn as a frame until a touch puts it away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"

using namespace engine;
using engine::testing::EngineHarness;
using K = EventKeyboard::KeyCode;

namespace {

class MenuFocusTest : public ::testing::Test {
protected:
    // An 80 × 40 item centred at `at` that logs its name when pressed.
    MenuItem* item(const std::string& name, const Vec2& at) {
        MenuItem* made = MenuItem::create([this, name](Ref*) { pressed.push_back(name); });
        made->setContentSize(Size(80.0f, 40.0f));
        made->setPosition(at);
        made->setName(name);
        return made;
    }
    std::string focused(Menu* menu) const {
        return menu->getFocusedItem() ? menu->getFocusedItem()->getName() : "none";
    }
    void press(K code) {
        harness.keyPressed(code);
        harness.keyReleased(code);
    }

    EngineHarness harness{Size(1136.0f, 640.0f)};
    std::vector<std::string> pressed;
};

TEST_F(MenuFocusTest, TabAndArrowsMoveTheFocusAndEnterPressesTheFocusedItem) {
    Scene* scene = Scene::create();
    MenuItem* hidden = item("hidden", {700.0f, 100.0f});
    hidden->setVisible(false);
    MenuItem* off = item("off", {700.0f, 300.0f});
    off->setEnabled(false);
    //   c          (300, 300)
    //   a    b     (100, 100) (300, 100)
    Menu* menu = Menu::create(
        {item("a", {100.0f, 100.0f}), hidden, item("b", {300.0f, 100.0f}), off, item("c", {300.0f, 300.0f})});
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    harness.runScene(scene);

    struct Step {
        K key;
        const char* focus;
    };
    // Tab goes in reading order (rows from the top, each from the left), Shift+Tab back.
    const Step steps[] = {
        {K::KEY_ENTER, "c"}, // the first key shows the focus and presses nothing
        {K::KEY_TAB, "a"},
        {K::KEY_TAB, "b"},
        {K::KEY_TAB, "c"}, // hidden and disabled:
                           // skipped
        {K::KEY_BACK_TAB, "b"},
        {K::KEY_BACK_TAB, "a"},
        {K::KEY_BACK_TAB, "c"},
        {K::KEY_DOWN_ARROW, "b"},
        {K::KEY_LEFT_ARROW, "a"},
        {K::KEY_RIGHT_ARROW, "b"},
        {K::KEY_UP_ARROW, "c"},
        {K::KEY_LEFT_ARROW, "a"},
        {K::KEY_LEFT_ARROW, "a"}, // nothing further that way
        {K::KEY_UP_ARROW, "c"},
        {K::KEY_DOWN_ARROW, "b"},
    };
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(focused(menu), step.focus) << "after key " << static_cast<int>(step.key);
    }
    EXPECT_TRUE(pressed.empty());
    harness.keyPressed(K::KEY_ENTER);
    EXPECT_EQ(pressed, std::vector<std::string>{"b"});
    EXPECT_FALSE(menu->getFocusedItem()->isSelected());
    harness.keyReleased(K::KEY_ENTER);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuFocusTest, TheFrontmostMenuTakesTheKeysAndOthersKeepTheirsToThemselves) {
    Scene* scene = Scene::create();
    Menu* below = Menu::create({item("below", {200.0f, 200.0f})});
    below->setPosition(Vec2::ZERO);
    scene->addChild(below);
    std::vector<int> sceneKeys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](K code, Event*) { sceneKeys.push_back(static_cast<int>(code)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    harness.runScene(scene);

    // A dialog over the scene: its menu takes the keys; the back key goes past it.
    Layer* dialog = Layer::create();
    Menu* front = Menu::create({item("ok", {500.0f, 300.0f}), item("cancel", {700.0f, 300.0f})});
    front->setPosition(Vec2::ZERO);
    dialog->addChild(front);
    scene->addChild(dialog, 10);
    harness.step();
    press(K::KEY_TAB);
    press(K::KEY_RIGHT_ARROW);
    press(K::KEY_ENTER);
    press(K::KEY_BACK);
    EXPECT_EQ(focused(front), "cancel");
    EXPECT_EQ(focused(below), "none");
    EXPECT_EQ(pressed, std::vector<std::string>{"cancel"});
    EXPECT_EQ(sceneKeys, std::vector<int>{6});

    // Gone, the dialog leaves the keys to the scene's menu; a disabled menu takes none.
    dialog->removeFromParent();
    harness.step();
    press(K::KEY_TAB);
    EXPECT_EQ(focused(below), "below");
    below->setEnabled(false);
    press(K::KEY_ENTER);
    EXPECT_EQ(pressed, std::vector<std::string>{"cancel"});
    EXPECT_EQ(sceneKeys, (std::vector<int>{6, 35}));
}

TEST_F(MenuFocusTest, TheFocusIsDrawnAsAFrameAroundItsItemUntilATouch) {
    Scene* scene = Scene::create();
    Menu* first = Menu::create({item("a", {200.0f, 200.0f})});
    first->setPosition(Vec2::ZERO);
    Menu* second = Menu::create({item("b", {600.0f, 200.0f})});
    second->setPosition(Vec2::ZERO);
    scene->addChild(first);
    scene->addChild(second);
    harness.runScene(scene);
    const std::size_t unfocused = harness.lastFrame().getRectCount();

    press(K::KEY_TAB);
    harness.step();
    EXPECT_EQ(focused(second), "b");
    EXPECT_EQ(harness.lastFrame().getRectCount(), unfocused + 4);

    // One focus in the whole application: a touch on another menu's item puts it away.
    harness.tap({200.0f, 200.0f});
    harness.step();
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
    EXPECT_EQ(focused(second), "none");
    EXPECT_EQ(harness.lastFrame().getRectCount(), unfocused);
}

} // namespace
