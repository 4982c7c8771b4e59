// The run's and the tutorial's ground on every phone shape: the playfield stands at the same
// height everywhere, so the ground under it (the background's lower part, the run's wall) has to
// reach the bottom edge however short or tall the screen is, and stay as drawn at the design size.
#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "gameplay/HowToPlayScene.h"
#include "objects/Playfield.h"

namespace {

using engine::testing::EngineHarness;

class GroundedBackground : public gameplay_test::GameplayTest {
protected:
    // The visible sprites drawn from `file`, anywhere under `node`.
    static void collect(engine::Node* node, const char* picture, std::vector<engine::Sprite*>& out) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && sprite->isVisible() && sprite->getTexture() &&
            sprite->getTexture()->getPath().ends_with(picture))
            out.push_back(sprite);
        for (engine::Node* child : node->getChildren()) collect(child, picture, out);
    }

    static std::vector<engine::Rect> boxes(engine::Node* scene, const char* picture) {
        std::vector<engine::Sprite*> sprites;
        collect(scene, picture, sprites);
        std::vector<engine::Rect> out;
        for (engine::Sprite* sprite : sprites) out.push_back(EngineHarness::worldBox(sprite));
        return out;
    }
};

struct Shape {
    float height; // the design height at width 1136
    const char* phone;
};

TEST_F(GroundedBackground, GroundReachesTheBottomEdgeUnderThePathAtEveryShape) {
    for (const Shape shape :
         {Shape{852.0f, "4:3"}, Shape{640.0f, "16:9"}, Shape{511.0f, "20:9"}, Shape{479.0f, "21:9"}}) {
        harness.view()->setDesignResolutionSize(1136.0f, shape.height, engine::ResolutionPolicy::SHOW_ALL);
        for (const bool tutorial : {false, true}) {
            SCOPED_TRACE(std::string(shape.phone) + (tutorial ? " tutorial" : " run"));
            engine::Scene* scene = tutorial ? static_cast<engine::Scene*>(HowToPlayScene::create())
                                            : static_cast<engine::Scene*>(GameSence::create(_GameData{}));
            harness.runScene(scene);
            const std::vector<engine::Rect> background = boxes(scene, "bgGame.png");
            ASSERT_EQ(background.size(), 2u);
            // The ground from the bottom edge to the ground line, the sky from there to the top.
            const engine::Rect& sky =
                background[0].getMinY() > background[1].getMinY() ? background[0] : background[1];
            const engine::Rect& ground = &sky == &background[0] ? background[1] : background[0];
            EXPECT_NEAR(ground.getMinY(), 0.0f, 0.01f);
            EXPECT_NEAR(ground.getMaxY(), Playfield::kGroundY, 0.01f);
            EXPECT_NEAR(sky.getMinY(), Playfield::kGroundY, 0.01f);
            EXPECT_NEAR(sky.getMaxY(), shape.height, 0.01f);
            for (const engine::Rect& part : background) EXPECT_NEAR(part.size.width, 1136.0f, 0.01f);
            if (!tutorial) {
                const std::vector<engine::Rect> wall = boxes(scene, "wall.png");
                ASSERT_EQ(wall.size(), 1u);
                EXPECT_LE(wall[0].getMinY(), 0.0f);
                EXPECT_NEAR(wall[0].getMaxY(), Playfield::kPathTopY, 0.01f);
            }
        }
    }
}

} // namespace
