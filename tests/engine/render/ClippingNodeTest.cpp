// Clipping nodes on screen: the stencil's opaque part, alpha threshold and inversion decide
// what of the content shows; nested clippers and draw-node stencils as the home scene's
// bullet holes and the tutorial's overlay use them.
#include "RenderFixture.h"

#include <cmath>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

namespace render_test {
namespace {

using engine::ClippingNode;
using engine::Color4F;
using engine::DrawNode;
using engine::LayerColor;
using engine::Scene;
using engine::Sprite;

class ClippingNodeTest : public EachRenderer {
protected:
    // 80 × 80: an opaque disc of radius 20 in a ring of alpha 77 (0.3) out to 35, clear beyond.
    std::string stencilPicture() {
        const int size = 80;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 255);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(x + 0.5f - 40.0f, y + 0.5f - 40.0f);
                rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = d < 20.0f ? 255 : d < 35.0f ? 77 : 0;
            }
        }
        Image image;
        image.initWithRawData(size, size, std::move(rgba));
        return picture("stencil.png", image);
    }

    // Red behind; the clipper (at the origin) holds a green full-window layer and the stencil
    // sprite centred at (160, 120).
    Scene* clippedScene(float threshold, bool inverted) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kRed));
        ClippingNode* clipper = ClippingNode::create(Sprite::create(stencilPicture()));
        clipper->getStencil()->setPosition(160, 120);
        clipper->setAlphaThreshold(threshold);
        clipper->setInverted(inverted);
        clipper->addChild(LayerColor::create(kGreen));
        scene->addChild(clipper);
        return scene;
    }
};

TEST_P(ClippingNodeTest, ThresholdAndInversionDecideWhatShows) {
    struct Case {
        float threshold;
        bool inverted;
        // At the disc, in the faint ring, in the clear corner of the stencil's quad, outside it.
        Color4B disc, ring, clearCorner, outside;
    } const cases[] = {
        // The home scene's holes: inverted at 0.05, so the faint ring cuts too.
        {0.05f, true, kRed, kRed, kGreen, kGreen},
        {0.05f, false, kGreen, kGreen, kRed, kRed},
        // Above the ring's alpha: only the disc counts.
        {0.5f, true, kRed, kGreen, kGreen, kGreen},
        {0.5f, false, kGreen, kRed, kRed, kRed},
        // Threshold 1 tests no alpha: the stencil's whole rectangle counts.
        {1.0f, false, kGreen, kGreen, kGreen, kRed},
        {1.0f, true, kRed, kRed, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "threshold " << c.threshold << (c.inverted ? " inverted" : ""));
        const Image frame = frameOf(clippedScene(c.threshold, c.inverted));
        EXPECT_TRUE(colorNear(at(frame, {160, 120}), c.disc));
        EXPECT_TRUE(colorNear(at(frame, {160 + 28, 120}), c.ring));
        EXPECT_TRUE(colorNear(at(frame, {160 - 37, 120 + 37}), c.clearCorner));
        EXPECT_TRUE(colorNear(at(frame, {40, 40}), c.outside));
        EXPECT_EQ(sdl.getLastFrameStats().stencilClips, 1u);
    }
}

TEST_P(ClippingNodeTest, WithoutStencilOnlyAnInvertedClipperShowsItsContent) {
    for (bool inverted : {false, true}) {
        Scene* scene = Scene::create();
        ClippingNode* clipper = ClippingNode::create();
        clipper->setInverted(inverted);
        clipper->addChild(LayerColor::create(kGreen));
        scene->addChild(clipper);
        const Image frame = frameOf(scene);
        EXPECT_TRUE(colorNear(at(frame, {100, 100}), inverted ? kGreen : kBlack)) << "inverted " << inverted;
    }
}

TEST_P(ClippingNodeTest, BulletHolesCutThroughANestedClipper) {
    // The home scene's structure: an outer clipper framed by the background (threshold 1),
    // inside it an inverted clipper at 0.05 whose children are the background and the hole
    // rims and whose stencil layer holds one stencil sprite per hole.
    const std::string hole = stencilPicture();
    const std::string rim = picture("rim.png", quadrants(6, kYellow, kYellow, kYellow, kYellow));
    const std::string backdrop = picture("bg.png", quadrants(100, kGreen, kGreen, kGreen, kGreen));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBlue)); // what shows through a hole

    Sprite* background = Sprite::create(backdrop); // 200 × 200, centred
    background->setPosition(160, 120);
    ClippingNode* frame = ClippingNode::create(background);
    frame->setContentSize(Size(kWidth, kHeight));
    frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    frame->setPosition(kWidth / 2.0f, kHeight / 2.0f);

    engine::Node* stencils = engine::Node::create();
    engine::Node* rims = engine::Node::create();
    ClippingNode* holes = ClippingNode::create(stencils);
    holes->setInverted(true);
    holes->setAlphaThreshold(0.05f);
    holes->addChild(background);
    holes->addChild(rims);
    frame->addChild(holes);
    scene->addChild(frame);
    for (Vec2 p : {Vec2(120, 120), Vec2(205, 150)}) {
        Sprite* s = Sprite::create(hole);
        s->setPosition(p);
        s->setRotation(37.0f);
        s->setScale(0.9f);
        stencils->addChild(s);
        Sprite* r = Sprite::create(rim);
        r->setPosition(p + Vec2(30, 0)); // beside the hole, so it shows
        rims->addChild(r);
    }
    const Image image = frameOf(scene);
    EXPECT_TRUE(colorNear(at(image, {120, 120}), kBlue)); // a hole
    EXPECT_TRUE(colorNear(at(image, {205, 150}), kBlue)); // the other
    EXPECT_TRUE(colorNear(at(image, {160, 60}), kGreen)); // untouched background
    EXPECT_TRUE(colorNear(at(image, {5, 5}), kBlue));     // outside the background's frame
    EXPECT_TRUE(colorNear(at(image, {150 + 5, 120}), kYellow) ||
                colorNear(at(image, {150, 120}), kYellow)); // a rim at the hole's edge
    EXPECT_EQ(sdl.getLastFrameStats().stencilClips, 2u);
}

TEST_P(ClippingNodeTest, DrawNodeStencilCutsHighlightsIntoATranslucentOverlay) {
    // The tutorial's guide: white shapes in an inverted clipper at threshold 1 over a dark
    // layer of alpha 150.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kWhite));
    DrawNode* shapes = DrawNode::create();
    shapes->drawSolidCircle(Vec2(80, 120), 40.0f, 0.0f, 90, 0.5f, 1.0f, Color4F::WHITE); // 20 wide, 40 high
    shapes->drawSolidRect(Vec2(200, 60), Vec2(280, 100), Color4F::WHITE);
    ClippingNode* overlay = ClippingNode::create(shapes);
    overlay->setContentSize(Size(kWidth, kHeight));
    overlay->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    overlay->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    overlay->setAlphaThreshold(1.0f);
    overlay->setInverted(true);
    overlay->addChild(LayerColor::create(Color4B(0, 0, 0, 150), kWidth, kHeight));
    scene->addChild(overlay);

    const Image frame = frameOf(scene);
    const Color4B dimmed(105, 105, 105, 255);              // white under black at 150/255
    EXPECT_TRUE(colorNear(at(frame, {80, 150}), kWhite));  // inside the ellipse, high up
    EXPECT_TRUE(colorNear(at(frame, {110, 120}), dimmed)); // beside it: x radius is only 20
    EXPECT_TRUE(colorNear(at(frame, {240, 80}), kWhite));  // the rectangle
    EXPECT_TRUE(colorNear(at(frame, {240, 140}), dimmed));
    EXPECT_TRUE(colorNear(at(frame, {10, 10}), dimmed));
}

INSTANTIATE_TEST_SUITE_P(Renderers, ClippingNodeTest, ::testing::Values("gl", "software"));

} // namespace
} // namespace render_test
