// Sprites on screen: anchor placement, flips and rotation direction, tint, opacity,
// visibility, z-order, and batching of consecutive sprites of one texture.
#include "RenderFixture.h"

#include "engine/LayerColor.h"
#include "engine/Sprite.h"

namespace render_test {
namespace {

using engine::LayerColor;
using engine::Scene;
using engine::Sprite;

class SpriteDrawingTest : public EachRenderer {
protected:
    // A 40 × 40 picture: red top-left, blue top-right, green bottom-left, yellow bottom-right.
    std::string quads() { return picture("quads.png", quadrants(20, kRed, kBlue, kGreen, kYellow)); }
};

// One way to turn the picture and what should then be seen. The four colours belong to places on
// the screen after turning, not to corners of the file.
struct Orientation {
    const char* name;
    bool flipX;
    bool flipY;
    float rotation;
    // Seen at (−10, +10), (+10, +10), (−10, −10), (+10, −10) from the centre.
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

// The picture is 40 wide and centred on (160, 120), so probes 10 away from the centre on each axis
// land in the middle of a quadrant, clear of the seams where two colours could blend. The y axis
// points up: 130 is the upper row.
TEST_P(SpriteDrawingTest, FlipsMirrorAndRotationTurnsClockwise) {
    // The last case fixes the order of the two steps. Flipping first gives blue, red over yellow,
    // green, and the clockwise turn makes that yellow, blue over green, red. Turning first and
    // flipping afterwards would give red, green over blue, yellow.
    const Orientation cases[] = {
        {"plain", false, false, 0.0f, kRed, kBlue, kGreen, kYellow},
        {"flipped x", true, false, 0.0f, kBlue, kRed, kYellow, kGreen},
        {"flipped y", false, true, 0.0f, kGreen, kYellow, kRed, kBlue},
        {"flipped both", true, true, 0.0f, kYellow, kGreen, kBlue, kRed},
        // Clockwise on screen: the top-left quadrant comes round to the top-right.
        {"rotated 90", false, false, 90.0f, kGreen, kRed, kYellow, kBlue},
        {"rotated -90", false, false, -90.0f, kBlue, kYellow, kRed, kGreen},
        {"rotated 180", false, false, 180.0f, kYellow, kGreen, kBlue, kRed},
        {"flipped x, rotated 90", true, false, 90.0f, kYellow, kBlue, kGreen, kRed},
    };
    const std::string file = quads();
    for (const Orientation& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(160, 120);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setRotation(c.rotation);
        scene->addChild(sprite);
        const Image frame = frameOf(scene);
        EXPECT_TRUE(colorNear(at(frame, {150, 130}), c.topLeft));
        EXPECT_TRUE(colorNear(at(frame, {170, 130}), c.topRight));
        EXPECT_TRUE(colorNear(at(frame, {150, 110}), c.bottomLeft));
        EXPECT_TRUE(colorNear(at(frame, {170, 110}), c.bottomRight));
    }
}

// The anchor is a fraction of the picture's size, so the lower left corner lies at the position
// minus anchor × 40. Anchor (0, 1) puts the left edge at 100 and the bottom edge at 100 − 40 = 60.
TEST_P(SpriteDrawingTest, AnchorPointIsPlacedAtThePosition) {
    // Inside points lie 2 or 5 within the edges and outside points 5 beyond one, so a sprite still
    // centred on its position, 80 to 120 both ways, fails the cases with a corner anchor.
    struct Case {
        Vec2 anchor;
        Vec2 inside;
        Vec2 outside;
    } const cases[] = {
        // The sprite is 40 × 40, positioned at (100, 100).
        {{0.0f, 0.0f}, {135, 135}, {95, 105}}, // spans (100..140, 100..140)
        {{1.0f, 1.0f}, {65, 65}, {105, 95}},   // spans (60..100, 60..100)
        {{0.5f, 0.5f}, {82, 118}, {125, 100}}, // spans (80..120, 80..120)
        {{0.0f, 1.0f}, {138, 62}, {100, 105}}, // spans (100..140, 60..100)
    };
    // White in all four quadrants, so a probe reads the same anywhere on the sprite and only its
    // extent is under test.
    const std::string file = picture("white.png", quadrants(20, kWhite, kWhite, kWhite, kWhite));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(file);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        const Image frame = frameOf(scene);
        EXPECT_TRUE(colorNear(at(frame, c.inside), kWhite));
        EXPECT_TRUE(colorNear(at(frame, c.outside), kBlack));
    }
}

TEST_P(SpriteDrawingTest, ParentTransformCarriesTheChild) {
    const std::string file = picture("white.png", quadrants(20, kWhite, kWhite, kWhite, kWhite));
    Scene* scene = Scene::create();
    engine::Node* parent = engine::Node::create();
    parent->setPosition(50, 50);
    // The scale reaches the child's offset as well as its size: its corner goes to 50 + 2 × 10 =
    // 70, where an unscaled offset would leave it at 60.
    parent->setScale(2.0f);
    Sprite* sprite = Sprite::create(file);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(10, 10); // at (70, 70) on screen, 80 wide
    parent->addChild(sprite);
    scene->addChild(parent);
    const Image frame = frameOf(scene);
    // The sprite covers 70 to 150 both ways, so two probes sit 2 and 3 inside it and two sit 3 and
    // 4 outside. With the offset unscaled it would start at 60 and show white at x = 66.
    EXPECT_TRUE(colorNear(at(frame, {72, 72}), kWhite));
    EXPECT_TRUE(colorNear(at(frame, {147, 147}), kWhite));
    EXPECT_TRUE(colorNear(at(frame, {153, 100}), kBlack));
    EXPECT_TRUE(colorNear(at(frame, {66, 100}), kBlack));
}

TEST_P(SpriteDrawingTest, TintOpacityAndVisibilityAreHonoured) {
    const std::string file = picture("white.png", quadrants(20, kWhite, kWhite, kWhite, kWhite));
    Scene* scene = Scene::create();
    Sprite* tinted = Sprite::create(file);
    tinted->setPosition(60, 120);
    // White multiplied by the tint is the tint itself, so the frame can be compared with this very
    // colour.
    tinted->setColor(engine::Color3B(255, 128, 0));
    Sprite* faded = Sprite::create(file);
    faded->setPosition(160, 120);
    faded->setOpacity(128);
    Sprite* hidden = Sprite::create(file);
    hidden->setPosition(260, 120);
    hidden->setVisible(false);
    // Cascaded opacity reaches the child.
    engine::Node* dimmer = engine::Node::create();
    // Switched on here so that the test does not lean on the node's default. The child sets no
    // opacity of its own, so the 64 seen on it can only come from this node.
    dimmer->setCascadeOpacityEnabled(true);
    dimmer->setOpacity(64);
    Sprite* child = Sprite::create(file);
    child->setPosition(160, 40);
    dimmer->addChild(child);
    // The casts give the braced list a single element type; with Sprite* and Node* mixed the loop
    // could not deduce one.
    for (engine::Node* n : {static_cast<engine::Node*>(tinted), static_cast<engine::Node*>(faded),
                            static_cast<engine::Node*>(hidden), dimmer})
        scene->addChild(n);
    const Image frame = frameOf(scene);
    EXPECT_TRUE(colorNear(at(frame, {60, 120}), Color4B(255, 128, 0, 255)));
    // Over the black background, white at opacity 128 comes to 255 × 128 / 255 = 128 in each
    // channel.
    EXPECT_TRUE(colorNear(at(frame, {160, 120}), Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(colorNear(at(frame, {260, 120}), kBlack));
    EXPECT_TRUE(colorNear(at(frame, {160, 40}), Color4B(64, 64, 64, 255)));
}

TEST_P(SpriteDrawingTest, HigherZOrderAndLaterSiblingsDrawOnTop) {
    const std::string red = picture("red.png", quadrants(20, kRed, kRed, kRed, kRed));
    const std::string blue = picture("blue.png", quadrants(20, kBlue, kBlue, kBlue, kBlue));
    Scene* scene = Scene::create();
    // Added first but at z 1: on top of the blue one added later at z 0.
    Sprite* top = Sprite::create(red);
    top->setPosition(100, 100);
    scene->addChild(top, 1);
    Sprite* below = Sprite::create(blue);
    // Ten to the right of the red sprite, so the two overlap from x = 90 to 120 and the probe at
    // 105 shows whichever was drawn last. The next pair overlaps from 190 to 220 in the same way.
    below->setPosition(110, 100);
    scene->addChild(below, 0);
    // Same z: insertion order decides.
    Sprite* first = Sprite::create(red);
    first->setPosition(200, 100);
    scene->addChild(first, 0);
    Sprite* second = Sprite::create(blue);
    second->setPosition(210, 100);
    scene->addChild(second, 0);
    // Behind the parent: a negative z child is drawn before its parent's own picture.
    Sprite* parent = Sprite::create(red);
    parent->setPosition(160, 40);
    Sprite* behind = Sprite::create(blue);
    // Counted from the parent's lower left corner, (20, 20) is its centre, so blue lies exactly
    // under red and would fill the probe at (160, 40) if it were drawn second.
    behind->setPosition(20, 20);
    parent->addChild(behind, -1);
    scene->addChild(parent);
    const Image frame = frameOf(scene);
    EXPECT_TRUE(colorNear(at(frame, {105, 100}), kRed));
    EXPECT_TRUE(colorNear(at(frame, {205, 100}), kBlue));
    EXPECT_TRUE(colorNear(at(frame, {160, 40}), kRed));
}

TEST_P(SpriteDrawingTest, ConsecutiveSpritesOfOneTextureShareOneDrawCall) {
    const std::string red = picture("red.png", quadrants(4, kRed, kRed, kRed, kRed));
    const std::string blue = picture("blue.png", quadrants(4, kBlue, kBlue, kBlue, kBlue));
    struct Case {
        const char* name;
        std::vector<int> textures; // 0 red, 1 blue, in drawing order
        // One call for each run of equal textures, so four alternating sprites cost four calls
        // although only two textures are in use.
        std::size_t calls;
    } const cases[] = {
        {"one texture", {0, 0, 0, 0, 0}, 1},
        {"two runs", {0, 0, 1, 1}, 2},
        {"alternating", {0, 1, 0, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        // The sprites are 8 wide and stand 20 apart, so none overlap. Even then the calls must
        // follow the drawing order, without sorting by texture.
        float x = 20;
        for (int t : c.textures) {
            Sprite* s = Sprite::create(t == 0 ? red : blue);
            s->setPosition(x, 50);
            x += 20;
            scene->addChild(s);
        }
        // The picture is not looked at; a frame has to be drawn so that the statistics read next
        // belong to this scene.
        frameOf(scene);
        // The software renderer copies each textured rectangle on its own.
        EXPECT_EQ(sdl.getLastFrameStats().drawCalls, sdl.isSoftware() ? c.textures.size() : c.calls);
        // The same on both renderers and for every grouping, which shows that no sprite was
        // dropped to reach a low call count.
        EXPECT_EQ(sdl.getLastFrameStats().quads, c.textures.size());
    }
}

// TEST_P bodies run only once instantiated: each name here runs the whole suite, so the
// expectations above have to hold for both renderers.
INSTANTIATE_TEST_SUITE_P(Renderers, SpriteDrawingTest, ::testing::Values("gl", "software"));

} // namespace
} // namespace render_test
