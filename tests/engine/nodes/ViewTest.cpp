// The view: design resolutions under each policy and the window-to-design mapping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "engine/Director.h"
#include "engine/View.h"

using namespace engine;

namespace {

using engine::testing::NearVec2;

// Views are autoreleased; with no frame stepped the test drains the pool itself.
class ViewTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
};

} // namespace

// The game's design height follows the frame's aspect (1136 wide); show-all then fills the
// whole window with no bars.
TEST_F(ViewTest, DesignHeightFromTheFrameAspectFillsTheWindowUnderShowAll) {
    struct Case {
        Size frame;
        float expectedHeight;
    };
    const Case cases[] = {{{1024, 768}, 852.0f}, {{1920, 1080}, 639.0f}, {{1136, 640}, 640.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        View* view = View::createWithFrameSize("test", c.frame);
        const float height = 1136.0f * c.frame.height / c.frame.width;
        EXPECT_FLOAT_EQ(height, c.expectedHeight);
        view->setDesignResolutionSize(1136.0f, height, ResolutionPolicy::SHOW_ALL);
        EXPECT_EQ(view->getVisibleSize(), Size(1136.0f, c.expectedHeight));
        EXPECT_THAT(view->getVisibleOrigin(), NearVec2(Vec2::ZERO, 1e-4f));
        EXPECT_FLOAT_EQ(view->getScaleX(), c.frame.width / 1136.0f);
        EXPECT_TRUE(view->getViewPortRect().equals(Rect(Vec2::ZERO, c.frame), 1e-2f));
        // Window corners (y down) land on the design corners (y up).
        EXPECT_THAT(view->convertFramePointToDesign(Vec2(0, 0)), NearVec2(Vec2(0, c.expectedHeight), 1e-2f));
        EXPECT_THAT(view->convertFramePointToDesign(Vec2(c.frame.width, c.frame.height)),
                    NearVec2(Vec2(1136.0f, 0.0f), 1e-2f));
    }
}

TEST_F(ViewTest, ShowAllLetterboxesADifferentAspectAndMapsTouchesThroughTheBars) {
    View* view = View::createWithFrameSize("test", Size(1000, 1000));
    view->setDesignResolutionSize(1000, 500, ResolutionPolicy::SHOW_ALL);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
    EXPECT_TRUE(view->getViewPortRect().equals(Rect(0, 250, 1000, 500)));
    EXPECT_EQ(view->getVisibleSize(), Size(1000, 500));
    EXPECT_THAT(view->convertFramePointToDesign(Vec2(500, 500)), NearVec2(Vec2(500, 250), 1e-4f));
    // On the top bar: outside the design area.
    EXPECT_GT(view->convertFramePointToDesign(Vec2(500, 100)).y, 500.0f);
    EXPECT_THAT(view->convertDesignPointToFrame(Vec2(500, 250)), NearVec2(Vec2(500, 500), 1e-4f));
}

TEST_F(ViewTest, NoBorderCropsAndReportsTheVisiblePart) {
    View* view = View::createWithFrameSize("test", Size(1000, 1000));
    view->setDesignResolutionSize(1000, 500, ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_EQ(view->getVisibleSize(), Size(500, 500));
    EXPECT_THAT(view->getVisibleOrigin(), NearVec2(Vec2(250, 0), 1e-4f));
}

TEST(View, TheDirectorReportsTheViewsDesignAndVisibleSizes) {
    engine::testing::EngineHarness h(Size(1920, 1080), Size(1136, 639));
    EXPECT_EQ(h.director()->getWinSize(), Size(1136, 639));
    EXPECT_EQ(h.director()->getVisibleSize(), Size(1136, 639));
    EXPECT_THAT(h.director()->convertToGL(Vec2(960, 540)), NearVec2(Vec2(568, 319.5f), 1e-2f));
}
