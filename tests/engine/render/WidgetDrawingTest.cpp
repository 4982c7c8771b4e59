// Drawn widgets: progress bars, draw-node shapes, custom render commands and screen capture.
#include "RenderFixture.h"

#include <filesystem>

#include "engine/CustomCommand.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/ScreenCapture.h"
#include "engine/Sprite.h"

namespace render_test {
namespace {

using engine::Color4F;
using engine::DrawNode;
using engine::ProgressTimer;
using engine::Rect;
using engine::Scene;
using engine::Sprite;

class WidgetDrawingTest : public RenderFixture {};

// On an axis with rate 1 the shown length is the percentage, and on one with rate 0 the whole
// length shows. The midpoint splits what is hidden: start = midpoint × (1 − length), so midpoint
// 0.5 at 50 percent starts at 0.25 and midpoint 1 at 25 percent starts at 0.75.
TEST_F(WidgetDrawingTest, ProgressBarUncoversFromItsMidpointAlongItsRate) {
    struct Case {
        const char* name;
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        Rect shown; // fractions of the picture
    } const cases[] = {
        // The enemies' health bar: from the left end.
        {"left end", {0.0f, 0.5f}, {1.0f, 0.0f}, 30, {0.0f, 0.0f, 0.3f, 1.0f}},
        {"middle outwards", {0.5f, 0.5f}, {1.0f, 0.0f}, 50, {0.25f, 0.0f, 0.5f, 1.0f}},
        {"right end", {1.0f, 0.5f}, {1.0f, 0.0f}, 25, {0.75f, 0.0f, 0.25f, 1.0f}},
        {"bottom up", {0.5f, 0.0f}, {0.0f, 1.0f}, 40, {0.0f, 0.0f, 1.0f, 0.4f}},
        {"both axes", {0.0f, 0.0f}, {1.0f, 1.0f}, 50, {0.0f, 0.0f, 0.5f, 0.5f}},
        {"full above 100", {0.0f, 0.5f}, {1.0f, 0.0f}, 150, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"empty", {0.0f, 0.5f}, {1.0f, 0.0f}, 0, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    const std::string bar = picture("bar.png", quadrants(40, kWhite, kWhite, kWhite, kWhite)); // 80 × 80
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        ProgressTimer* timer = ProgressTimer::create(Sprite::create(bar));
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        // Puts the lower left corner of the whole picture at (100, 100), so a fraction f of it
        // falls at 100 + 80 × f on the screen. The probes below are worked out that way.
        timer->setAnchorPoint(Vec2::ZERO);
        timer->setPosition(100, 100);
        scene->addChild(timer);
        EXPECT_TRUE(timer->getVisibleFraction().equals(c.shown, 1e-4f));
        // The size stays that of the full picture however little of it shows, so the bar keeps its
        // place as it empties.
        EXPECT_EQ(timer->getContentSize(), Size(80, 80));
        const Image frame = frameOf(scene);
        // Probe just inside and just outside the shown part's right and top edges.
        const float right = 100 + 80 * c.shown.getMaxX(), top = 100 + 80 * c.shown.getMaxY();
        const float midX = 100 + 80 * c.shown.getMidX(), midY = 100 + 80 * c.shown.getMidY();
        // At 0 percent there is no inside to probe. The check past the right edge still runs for
        // that case and expects black at x = 102.
        if (c.shown.size.width > 0) {
            EXPECT_TRUE(colorNear(at(frame, {midX, midY}), kWhite));
            EXPECT_TRUE(colorNear(at(frame, {right - 2, midY}), kWhite));
        }
        // Guarded because a part that reaches the picture's own edge would put the probe off the
        // picture, where black says nothing about the cut. The two checks after it are guarded for
        // the same reason.
        if (c.shown.getMaxX() < 1) {
            EXPECT_TRUE(colorNear(at(frame, {right + 2, midY}), kBlack));
        }
        if (c.shown.getMaxY() < 1) {
            EXPECT_TRUE(colorNear(at(frame, {midX, top + 2}), kBlack));
        }
        if (c.shown.getMinX() > 0) {
            EXPECT_TRUE(colorNear(at(frame, {100 + 80 * c.shown.getMinX() - 2, midY}), kBlack));
        }
    }
}

TEST_F(WidgetDrawingTest, DrawNodeDrawsEllipsesRectanglesAndOutlines) {
    Scene* scene = Scene::create();
    DrawNode* shapes = DrawNode::create();
    // Half as wide as high, as the tutorial's highlight round the player.
    shapes->drawSolidCircle(Vec2(60, 120), 50.0f, 0.0f, 360, 0.5f, 1.0f, Color4F(1, 0, 0, 1));
    shapes->drawSolidRect(Vec2(200, 20), Vec2(120, 60), Color4F(0, 1, 0, 1)); // corners either way round
    const Vec2 square[4] = {{180, 120}, {280, 120}, {280, 220}, {180, 220}};
    // The fill has alpha 0, so only the blue border should reach the screen. The probes for it lie
    // 1 inside the square's edges.
    shapes->drawPolygon(square, 4, Color4F(0, 0, 0, 0), 4.0f, Color4F(0, 0, 1, 1));
    scene->addChild(shapes);
    const Image frame = frameOf(scene);
    EXPECT_TRUE(colorNear(at(frame, {60, 160}), kRed));   // 40 up: inside (y radius 50)
    EXPECT_TRUE(colorNear(at(frame, {80, 120}), kRed));   // 20 right: inside (x radius 25)
    // This probe shows that the 0.5 scale took effect: a full circle of radius 50 would reach x =
    // 110 and be red here.
    EXPECT_TRUE(colorNear(at(frame, {90, 120}), kBlack)); // 30 right: outside
    EXPECT_TRUE(colorNear(at(frame, {160, 40}), kGreen));
    EXPECT_TRUE(colorNear(at(frame, {230, 121}), kBlue));  // on the outline
    EXPECT_TRUE(colorNear(at(frame, {230, 170}), kBlack)); // a transparent fill
    EXPECT_TRUE(colorNear(at(frame, {279, 219}), kBlue));  // the closed corner

    shapes->clear();
    EXPECT_EQ(shapes->getTriangleCount(), 0u);
    // No scene is passed, so the running one is drawn again, and shapes that outlived clear()
    // would show.
    const Image cleared = frameOf();
    EXPECT_TRUE(colorNear(at(cleared, {60, 160}), kBlack));
    EXPECT_TRUE(colorNear(at(cleared, {160, 40}), kBlack));
}

// Queues a command between its own two rectangles: it must see the first on screen.
class CommandNode : public engine::Node {
public:
    static CommandNode* create() { return engine::createNode<CommandNode>(); }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override {
        renderer.drawSolidRect(Rect(0, 0, 10, 10), kRed, nodeToWorld);
        command.init(0.0f);
        // The lambda holds a pointer to this node, so the node must still be alive when the
        // command runs.
        command.func = [this] { ++runs; };
        renderer.addCommand(command);
        renderer.drawSolidRect(Rect(20, 0, 10, 10), kRed, nodeToWorld);
    }
    // Kept as a member rather than a local of draw, so it is still there if its func runs after
    // draw has returned.
    engine::CustomCommand command;
    int runs = 0;
};

TEST_F(WidgetDrawingTest, CustomCommandRunsInDrawingOrderOncePerFrame) {
    Scene* scene = Scene::create();
    CommandNode* node = CommandNode::create();
    scene->addChild(node);
    frameOf(scene);
    EXPECT_EQ(node->runs, 1);
    EXPECT_EQ(sdl.getLastFrameStats().commands, 1u);
    // The rectangles before and after the command cannot share a call.
    EXPECT_EQ(sdl.getLastFrameStats().drawCalls, 2u);
    // Drawing the same scene again queues the command anew, so the count goes to 2. A command left
    // over from the first frame would push it to 3.
    frameOf();
    EXPECT_EQ(node->runs, 2);
}

TEST_F(WidgetDrawingTest, ScreenCaptureReportsAfterTheFrameIsDrawn) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create(picture("q.png", quadrants(20, kRed, kBlue, kGreen, kYellow)));
    sprite->setPosition(160, 120);
    scene->addChild(sprite);
    harness.runScene(scene);

    int calls = 0;
    bool success = false;
    std::string path;
    // The call only leaves a request; the callback comes during harness.step(). It writes to
    // locals by reference, so the step has to happen before this test returns.
    engine::utils::captureScreen(
        [&](bool ok, const std::string& file) {
            ++calls;
            success = ok;
            path = file;
        },
        "screenshot-vr.png");
    EXPECT_EQ(calls, 0); // not before the frame is drawn
    harness.step();
    // Fatal, because without a callback success and path still hold their starting values and the
    // checks below would mean nothing.
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(success);
    // A bare file name goes to the writable folder, and the callback is given the full path, which
    // is then used to read the picture back.
    EXPECT_EQ(path, engine::FileUtils::getInstance()->getWritablePath() + "screenshot-vr.png");
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    EXPECT_EQ(saved.getWidth(), kWidth);
    // Together these two probes catch a picture saved upside down or mirrored: the first would
    // then read green or blue instead of red.
    EXPECT_TRUE(colorNear(at(saved, {150, 130}), kRed));
    EXPECT_TRUE(colorNear(at(saved, {170, 110}), kYellow));
    harness.step();
    EXPECT_EQ(calls, 1); // once
}

TEST_F(WidgetDrawingTest, ScreenCaptureThatCannotBeSavedReportsFailure) {
    harness.runScene(Scene::create());
    // Has to exist before the step that tries to write the file, so that the message is caught.
    engine::LogCapture log;
    // Both start at the value that fails the checks below, so a callback that never comes cannot
    // pass for a reported failure.
    bool reported = false, success = true;
    // The folder in this path does not exist and is not created on the way, so the write fails.
    // The failure must reach both the callback and the log.
    engine::utils::captureScreen(
        [&](bool ok, const std::string&) {
            reported = true;
            success = ok;
        },
        harness.tempDir() + "no-such-folder/shot.png");
    harness.step();
    EXPECT_TRUE(reported);
    EXPECT_FALSE(success);
    EXPECT_TRUE(log.contains("could not be written"));
}

} // namespace
} // namespace render_test
