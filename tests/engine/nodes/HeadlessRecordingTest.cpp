// The headless renderer records every operation a node emits, in design space, so that tests
// can look for solid rectangles (health bars), clips and custom commands without a window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "engine/ClippingNode.h"
#include "engine/CustomCommand.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

using namespace engine;
using engine::testing::EngineHarness;
using engine::testing::NearRect;

namespace {

// Queues one custom command per frame and counts how often it ran.
class CommandNode : public Node {
public:
    static CommandNode* create() { return createNode<CommandNode>(); }
    void draw(Renderer& renderer, const AffineTransform&) override {
        // The callback keeps a bare this, so the command must not run after the node is gone.
        _command.func = [this] { ++runs; };
        renderer.addCommand(_command);
    }
    int runs = 0;

private:
    CustomCommand _command;
};

TEST(HeadlessRecording, KeepsSolidRectsClipsAndCommandsInDesignSpace) {
    EngineHarness h;
    Scene* scene = Scene::create();

    Node* bar = Node::create();
    bar->setPosition(100.0f, 200.0f);
    bar->setScale(2.0f);
    bar->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 30.0f, 5.0f));
    scene->addChild(bar);

    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect({0.0f, 0.0f}, {50.0f, 50.0f}, Color4F(1, 1, 1, 1));
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->addChild(LayerColor::create(Color4B::WHITE, 80.0f, 80.0f));
    scene->addChild(clipper);

    // The list has no content, yet it still records its view as a clip rectangle, 200 × 100 at
    // (300, 40).
    ScrollView* list = ScrollView::create(Size(200.0f, 100.0f));
    list->setPosition(300.0f, 40.0f);
    scene->addChild(list);

    CommandNode* command = CommandNode::create();
    scene->addChild(command);

    h.runScene(scene);
    const HeadlessRenderer& frame = h.lastFrame();
    // The red bar and the white 80 × 80 layer; the stencil's own 50 × 50 rectangle is not counted.
    // The assertion stops the test before an index could run past the list.
    ASSERT_EQ(frame.getSolidRects().size(), 2u);
    // The layer's 30 × 5 is doubled by the bar's scale to 60 × 10 and starts at the bar's
    // position, (100, 200).
    EXPECT_THAT(frame.getSolidRects()[0].world, NearRect(Rect(100.0f, 200.0f, 60.0f, 10.0f), 1e-3f));
    EXPECT_EQ(frame.getSolidRects()[0].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(frame.getStencilClipCount(), 1u);
    // Zero open clips after the frame means that each clip begun was also ended; one left open
    // would go on to cut whatever is drawn next.
    EXPECT_EQ(frame.getOpenStencilClips(), 0);
    ASSERT_EQ(frame.getClipRects().size(), 1u);
    EXPECT_THAT(frame.getClipRects()[0], NearRect(Rect(300.0f, 40.0f, 200.0f, 100.0f), 1e-3f));
    EXPECT_EQ(frame.getOpenClipRects(), 0);
    EXPECT_EQ(frame.getCommandCount(), 1u);
    EXPECT_EQ(command->runs, 1) << "a command runs where it is queued";
}

} // namespace
