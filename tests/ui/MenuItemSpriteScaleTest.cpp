// The press-scale button's pressed image.
#include <gtest/gtest.h>

#include "app/ShellTestSupport.h"
#include "engine/Menu.h"
#include "ui/MenuItemSpriteScale.h"

using engine::Rect;
using engine::Vec2;
using engine::testing::EngineHarness;

namespace {
// Checks the image a MenuItemSpriteScale shows while it is held: its scale, its anchor and its
// switch with the normal image during a touch.
class MenuItemSpriteScaleTest : public shell_test::ShellTest {};
} // namespace

TEST_F(MenuItemSpriteScaleTest, PressedImageIsScaledWithTheCentringAnchor) {
    // The anchor is (scale - 1) / 2 on both axes: 0.95 gives -0.05 / 2 = -0.025 and 0.9 gives
    // -0.05. A negative anchor shifts the smaller image inwards from the item's corner.
    const struct {
        float scale;
        float anchor;
    } cases[] = {{1.0f, 0.0f}, {0.95f, -0.025f}, {0.9f, -0.05f}};
    for (const auto& c : cases) {
        auto* scene = engine::Scene::create();
        // Counted afresh for each scale, so one press per case is expected.
        int presses = 0;
        MenuItemSpriteScale* item =
            MenuItemSpriteScale::create("like.png", c.scale, [&](engine::Ref*) { ++presses; });
        ASSERT_NE(item, nullptr);
        item->setPosition(300, 200);
        engine::Menu* menu = engine::Menu::create({item});
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu);
        harness.runScene(scene);

        engine::Node* normal = item->getNormalImage();
        engine::Node* pressed = item->getSelectedImage();
        ASSERT_NE(pressed, nullptr);
        EXPECT_NE(item->getDisabledImage(), nullptr);
        EXPECT_EQ(item->getContentSize(), normal->getContentSize());
        EXPECT_FLOAT_EQ(pressed->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(pressed->getScaleY(), c.scale);
        // Compared with a tolerance because the anchor comes out of float arithmetic.
        EXPECT_NEAR(pressed->getAnchorPoint().x, c.anchor, 1e-6f);
        EXPECT_NEAR(pressed->getAnchorPoint().y, c.anchor, 1e-6f);
        // Only at full size do the two images cover the same box; at the other scales the pressed
        // one is smaller.
        if (c.scale == 1.0f) {
            EXPECT_TRUE(EngineHarness::worldBox(pressed).equals(EngineHarness::worldBox(normal)));
        }

        // Held down the pressed image shows; released on the item, the callback runs once.
        harness.touchBegan({300, 200});
        // Exactly one of the two images shows at a time, so both are checked.
        EXPECT_TRUE(pressed->isVisible());
        EXPECT_FALSE(normal->isVisible());
        harness.touchEnded({300, 200});
        EXPECT_EQ(presses, 1) << "scale " << c.scale;
        EXPECT_TRUE(normal->isVisible());
    }
}
