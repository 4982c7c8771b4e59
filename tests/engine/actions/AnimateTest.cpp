// Frame animations on sprites: the frame shown at each time, loops, restoring, missing frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace {

// A sprite, eight numbered frames and one original frame, cut from a single texture. The eight are
// 1 × 1 pixel side by side and the original is 4 × 4 lower down, so no two rectangles match and
// the displayed frame identifies itself.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* texture = new engine::Texture2D();
        engine::Image image;
        // Four bytes for each of the 8 × 8 pixels. The content does not matter, since frames are
        // told apart by their rectangles.
        image.initWithRawData(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
        texture->initWithImage(std::move(image));
        texture->autorelease();
        for (int i = 0; i < 8; ++i) {
            frames.push_back(engine::SpriteFrame::createWithTexture(
                texture, engine::Rect(static_cast<float>(i), 0.0f, 1.0f, 1.0f)));
        }
        original = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0.0f, 4.0f, 4.0f, 4.0f));
        sprite = engine::Sprite::createWithSpriteFrame(original);
    }
    // Releases what the pool holds. The raw pointers below are not used afterwards, as each test
    // gets a fixture of its own.
    void TearDown() override { engine::AutoreleasePool::current().clear(); }

    // Uses the first `count` frames, so `count` must lie between 0 and 8; beyond that the iterator
    // range would leave the vector.
    engine::Animation* animation(int count, float delay, unsigned loops = 1) {
        return engine::Animation::createWithSpriteFrames({frames.begin(), frames.begin() + count}, delay,
                                                         loops);
    }
    // The frame index shown after each step, the start tick first.
    std::vector<int> play(engine::Action* action, float dt, int steps) {
        std::vector<int> shown;
        // Starting is not recorded. The first entry comes from the first step, which counts no
        // time, so entry n shows the picture at n × dt.
        action->startWithTarget(sprite);
        for (int i = 0; i < steps; ++i) {
            action->step(dt);
            shown.push_back(indexShown());
        }
        return shown;
    }
    // Gives the position in `frames`, not the position in the animation being played, so a frame
    // used twice in an animation gives the same number both times. -2 stands for the original
    // frame and -1 for neither.
    int indexShown() const {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) return static_cast<int>(i);
        }
        return sprite->isFrameDisplayed(original) ? -2 : -1;
    }

    std::vector<engine::SpriteFrame*> frames;
    engine::SpriteFrame* original = nullptr;
    engine::Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, FrameFollowsThePlayedTimeExactlyAtBoundaries) {
    for (float dt : {0.05f, 0.1f, 1.0f / 60.0f, 0.03f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        auto* animate = engine::Animate::create(animation(4, 0.1f));
        animate->startWithTarget(sprite);
        EXPECT_EQ(indexShown(), 0) << "shown from the start";
        // Counting from 0 makes the start tick come out as 0 s played, matching an action that
        // ignores the dt of its first step.
        for (int step = 0; !animate->isDone(); ++step) {
            animate->step(dt);
            const double played = step * static_cast<double>(dt);
            // The small addition settles the boundaries: ten steps of 0.03f come to slightly less
            // than 0.3 s, and floor alone would give frame 2 where 3 is due. The upper bound of 3
            // covers the final step, where 0.4 s or more would give a fifth frame.
            const int expected = std::min(3, static_cast<int>(std::floor(played / 0.1 + 1e-6)));
            ASSERT_EQ(indexShown(), expected) << "after " << played << " s";
            ASSERT_EQ(animate->getCurrentFrameIndex(), expected);
        }
        EXPECT_EQ(indexShown(), 3) << "the last frame stays";
    }
}

TEST_F(AnimateTest, LoopsStartOverFromTheFirstFrame) {
    auto* twice = engine::Animate::create(animation(3, 0.1f, 2));
    EXPECT_FLOAT_EQ(twice->getDuration(), 0.6f);
    // The second loop begins at 0.3 s with frame 0. At 0.6 s the action is over and stays on frame
    // 2 instead of wrapping round to 0 once more.
    EXPECT_EQ(play(twice, 0.1f, 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 2}));
    EXPECT_TRUE(twice->isDone());

    // Here the end of a run and the start of the next fall into one step, so at 0.3 s frame 0 is
    // already shown and frame 2 is not held twice.
    auto* forever = engine::RepeatForever::create(engine::Animate::create(animation(3, 0.1f)));
    EXPECT_EQ(play(forever, 0.1f, 10), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
}

// The same frames appear twice in the list, so playback has to go by position and not by looking
// the frame up. Seven frames of 0.08 s end at 0.56 s, the time of the eighth step, which therefore
// repeats the last frame.
TEST_F(AnimateTest, PingPongFrameListPlaysInOrder) {
    std::vector<engine::SpriteFrame*> order{frames[0], frames[1], frames[2], frames[3],
                                            frames[2], frames[1], frames[0]};
    auto* animate = engine::Animate::create(engine::Animation::createWithSpriteFrames(order, 0.08f));
    EXPECT_EQ(play(animate, 0.08f, 8), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 0}));
}

TEST_F(AnimateTest, OriginalFrameComesBackOnlyWhenAsked) {
    engine::Animation* keep = animation(2, 0.1f);
    auto* animate = engine::Animate::create(keep);
    play(animate, 0.1f, 3);
    ASSERT_TRUE(animate->isDone());
    // Restoring belongs to stop(), not to reaching the end, so both halves call it after the
    // animation is done. Without the flag the last frame, 1, stays.
    animate->stop();
    EXPECT_EQ(indexShown(), 1);

    engine::Animation* restore = animation(2, 0.1f);
    restore->setRestoreOriginalFrame(true);
    // The first half left frame 1 on the sprite. The original has to be showing before the
    // restoring animation starts, because what comes back is the frame found at the start.
    sprite->setSpriteFrame(original);
    auto* restoring = engine::Animate::create(restore);
    play(restoring, 0.1f, 3);
    restoring->stop();
    EXPECT_EQ(indexShown(), -2);
}

TEST_F(AnimateTest, CallbackAfterTheAnimationRunsOnceWhenItEnds) {
    int calls = 0;
    auto* sequence = engine::Sequence::create(engine::Animate::create(animation(3, 0.1f)),
                                              engine::CallFunc::create([&] { ++calls; }));
    // The animation ends at 0.3 s, in the fourth step, and the call runs in that step. The six
    // steps after it show that neither the picture nor the count changes once the sequence is
    // done.
    const std::vector<int> shown = play(sequence, 0.1f, 10);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimateTest, MissingFramesKeepTheirTimeAndLeaveThePictureAlone) {
    // Has to exist before the frames are added, since the missing picture is logged while the
    // animation is being built.
    engine::LogCapture log;
    engine::Animation* withGaps = engine::Animation::create();
    withGaps->addSpriteFrame(frames[0]);
    // A null frame and a file that cannot be found both still take a place in the list. At 0.1 and
    // 0.2 s there is nothing to show, so frame 0 stays, and frame 3 comes at 0.3 s as if the list
    // were complete.
    withGaps->addSpriteFrame(nullptr);
    withGaps->addSpriteFrameWithFile("no such picture.png");
    withGaps->addSpriteFrame(frames[3]);
    withGaps->setDelayPerUnit(0.1f);
    EXPECT_EQ(withGaps->getFrames().size(), 4u);
    EXPECT_TRUE(log.contains("no such picture.png"));
    auto* animate = engine::Animate::create(withGaps);
    EXPECT_EQ(play(animate, 0.1f, 5), (std::vector<int>{0, 0, 0, 3, 3}));
}

TEST_F(AnimateTest, NonSpriteTargetIsLoggedAndLeftAlone) {
    engine::LogCapture log;
    engine::Node* node = engine::Node::create();
    auto* animate = engine::Animate::create(animation(2, 0.1f));
    animate->startWithTarget(node);
    // The animation still takes its full 0.2 s: the start tick and two counted steps. An action
    // that never finished on a wrong target would hold up whatever is queued behind it.
    for (int i = 0; i < 3; ++i) animate->step(0.1f);
    EXPECT_TRUE(animate->isDone());
    EXPECT_TRUE(log.contains("not a sprite"));
    EXPECT_EQ(engine::Animate::create(nullptr), nullptr);
}

} // namespace
