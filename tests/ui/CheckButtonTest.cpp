// The two-state item: the state flips before the callback runs.
#include <gtest/gtest.h>

#include <vector>

#include "app/ShellTestSupport.h"
#include "engine/Menu.h"
#include "ui/CheckButton.h"

using engine::Vec2;

namespace {
// Drives a CheckButton through real taps and through direct sprite changes, checking that its
// state, the visible sprite and its children stay in step.
class CheckButtonTest : public shell_test::ShellTest {};
} // namespace

TEST_F(CheckButtonTest, TapFlipsTheStateBeforeTheCallbackSeesIt) {
    engine::Sprite* on = engine::Sprite::createWithSpriteFrameName("like.png");
    engine::Sprite* off = engine::Sprite::createWithSpriteFrameName("fb.png");
    std::vector<bool> seen;
    // The callback records the state it sees at the moment it runs, which is what reveals the
    // order of flip and call.
    CheckButton* button = CheckButton::buttonWithSprite(
        on, off, [&](engine::Ref* sender) { seen.push_back(static_cast<CheckButton*>(sender)->getState()); });
    EXPECT_TRUE(button->getState());
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_EQ(button->getContentSize(), on->getContentSize());
    EXPECT_EQ(on->getAnchorPoint(), Vec2::ZERO);

    button->setPosition(400, 300);
    auto* scene = engine::Scene::create();
    engine::Menu* menu = engine::Menu::create({button});
    // With the menu at the origin, the item's position is also the point to tap.
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    harness.runScene(scene);

    harness.tap({400, 300});
    harness.tap({400, 300});
    // The button starts true, so the first tap must report false and the second true; calling back
    // before the flip would give true, false.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
}

TEST_F(CheckButtonTest, ReplacingASpriteRemovesTheOldOneAndTheSameOneStays) {
    engine::Sprite* on = engine::Sprite::createWithSpriteFrameName("like.png");
    CheckButton* button =
        CheckButton::buttonWithSprite(on, engine::Sprite::createWithSpriteFrameName("fb.png"), nullptr);
    // Setting the sprite already in place must not detach it.
    button->setSpriteTrue(on);
    EXPECT_EQ(on->getParent(), button);
    EXPECT_EQ(button->spriteTrue, on);

    engine::Sprite* other = engine::Sprite::createWithSpriteFrameName("cup.png");
    button->setSpriteTrue(other);
    EXPECT_EQ(button->spriteTrue, other);
    EXPECT_EQ(other->getParent(), button);
    // The new true sprite and the untouched false one make two; a third child would mean the old
    // sprite was left behind.
    EXPECT_EQ(button->getChildrenCount(), 2u);

    // Without sprites the button starts false, unlike one that has both, and adds no children.
    CheckButton* bare = CheckButton::buttonWithSprite(nullptr, nullptr);
    EXPECT_FALSE(bare->getState());
    EXPECT_EQ(bare->getChildrenCount(), 0u);
}
