// Toasts: above every scene, 2.5 s each, and the earlier toast's end clears a later one.
#include <gtest/gtest.h>

#include "app/ShellTestSupport.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "scenes/ToastSystem.h"

namespace {

// Shows toasts through ToastSystem and follows them on the director's notification node, which is
// separate from the running scene and so outlasts a scene change. Time is advanced by hand, and
// the checks sit shortly before and after the moments when a toast moves or goes.
class ToastSystemTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        harness.runScene(engine::Scene::create());
    }
    engine::Node* shown() const { return harness.director()->getNotificationNode(); }
};

} // namespace

TEST_F(ToastSystemTest, SlidesDownStaysAndSurvivesASceneChange) {
    ToastSystem::system()->showText("Saved");
    auto* label = dynamic_cast<engine::Label*>(shown());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Saved");
    EXPECT_EQ(label->getFontFile(), "UVNBaiSau_R.TTF");
    EXPECT_FLOAT_EQ(label->getFontSize(), 35.0f);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(label->getPosition(), engine::Vec2(568, 640)) << "starts just above the top edge";
    const float height = label->getContentSize().height;
    ASSERT_GT(height, 0.0f);

    harness.advance(0.6f);
    // The anchor is at the bottom edge, so at 640 - height the label is fully on screen, touching
    // the top.
    EXPECT_NEAR(label->getPositionY(), 640 - height, 0.01f);
    harness.runScene(engine::Scene::create());
    harness.advance(1.5f);
    EXPECT_EQ(shown(), label);
    EXPECT_GT(label->getPositionY(), 640 - height) << "sliding back up";
    // Brings the total to 2.6 s, just past the toast's 2.5 s.
    harness.advance(0.5f);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(ToastSystemTest, ASecondToastReplacesTheFirstAndGoesWhenTheFirstOnesTimeIsUp) {
    ToastSystem::system()->showText("first");
    harness.advance(1.0f);
    ToastSystem::system()->showText("second");
    auto* second = dynamic_cast<engine::Label*>(shown());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getString(), "second");

    // The first toast's clock is now at 2.4 s; the next step takes it to 2.6 s, when the second
    // toast is only 1.6 s old.
    harness.advance(1.4f);
    EXPECT_EQ(shown(), second);
    harness.advance(0.2f);
    EXPECT_EQ(shown(), nullptr) << "the first toast's clean-up clears the second";
    harness.advance(1.5f);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(ToastSystemTest, NullTextShowsAnEmptyToast) {
    ToastSystem::system()->showText(nullptr);
    auto* label = dynamic_cast<engine::Label*>(shown());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "");
}
