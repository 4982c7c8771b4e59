// The tutorial: its five steps on the scripted pair of bullets, what moves each on, the
// languages, and the ways out (Play to a real run, back to home).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameplayTestSupport.h"
#include "app/HomeScene.h"
#include "engine/Application.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/HowToPlayScene.h"
#include "objects/GameController.h"
#include "objects/Player.h"
#include "ui/MenuItemSpriteScale.h"

namespace {

class HowToPlaySceneTest : public gameplay_test::GameplayTest {
protected:
    void TearDown() override { engine::Application::setCurrentLanguageCode(""); }

    HowToPlayScene* startTutorial() {
        HowToPlayScene* scene = HowToPlayScene::create();
        harness.runScene(scene);
        return scene;
    }

    // Frames until the guide reaches `step`, at most `limit`; false if it never did.
    bool stepUntil(HowToPlayScene* scene, int step, int limit = 600) {
        for (int i = 0; i < limit && scene->step != step; ++i) harness.step();
        return scene->step == step;
    }

    // Steps 0 and 1 done: a jump, the landing, then the one shot.
    HowToPlayScene* tutorialWithThePairFired() {
        HowToPlayScene* scene = startTutorial();
        harness.touchBegan(kLeft, 0);
        harness.touchEnded(kLeft, 0);
        harness.step();
        EXPECT_EQ(scene->step, HowToPlayScene::kStepFire);
        for (int i = 0; i < 300 && scene->player->actionState != Player::kOnGround; ++i) harness.step();
        harness.touchBegan(kRight, 1);
        harness.touchEnded(kRight, 1);
        EXPECT_EQ(scene->bullets.size(), 2u);
        return scene;
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = engine::testing::EngineHarness::worldBox(node);
        return {box.getMidX(), box.getMidY()};
    }
};

TEST_F(HowToPlaySceneTest, FiringBeforeStepOneDoesNothingAndOnlyOnePairIsEverFired) {
    HowToPlayScene* scene = startTutorial();
    harness.touchBegan(kRight, 0);
    harness.step(20);
    harness.touchEnded(kRight, 0);
    scene->onControllerFireButtonDown();
    scene->onControllerFireButtonUp();
    EXPECT_EQ(shotsFired(), 0);
    EXPECT_TRUE(scene->bullets.empty());
    EXPECT_EQ(scene->step, HowToPlayScene::kStepJump);

    scene = tutorialWithThePairFired();
    EXPECT_EQ(shotsFired(), 1);
    // Held fire, a second touch and the pad's button: the timer resets, nothing more flies.
    harness.touchBegan(kRight, 2);
    harness.step(20);
    scene->onControllerFireButtonDown();
    harness.step(20);
    EXPECT_EQ(shotsFired(), 1);
    EXPECT_FLOAT_EQ(scene->autoFireTimer, 0.0f);
}

TEST_F(HowToPlaySceneTest, TheGuideFollowsThePairToTheEndAndShowsPlay) {
    HowToPlayScene* scene = tutorialWithThePairFired();
    EXPECT_TRUE(scene->getChildByTag(HowToPlayScene::kClipperTag)->isVisible());
    EXPECT_FALSE(scene->menu->isVisible());

    // Step 2: the run waits, the pad too, and the hand points at the first bullet, all of it on
    // screen even where the bullet is at the edge.
    ASSERT_TRUE(stepUntil(scene, HowToPlayScene::kStepBounce));
    EXPECT_FALSE(scene->running);
    EXPECT_FALSE(scene->controller->enabled);
    const engine::Vec2 bullet = scene->bullets.at(0)->getPosition();
    const float handHalf = scene->hand->getContentSize().width / 2;
    EXPECT_EQ(scene->hand->getPosition(),
              (engine::Vec2{std::max(bullet.x + 20.0f, handHalf), bullet.y - 20.0f}));
    harness.step(10);
    EXPECT_EQ(scene->bullets.at(0)->getPosition(), bullet);

    // A touch on the jump side only goes on.
    harness.touchBegan(kLeft, 3);
    harness.touchEnded(kLeft, 3);
    EXPECT_TRUE(scene->running);
    EXPECT_EQ(scene->step, HowToPlayScene::kStepBounce);
    EXPECT_EQ(scene->player->actionState, Player::kOnGround);

    // Step 3: paused with the pad on; the jump itself resumes.
    ASSERT_TRUE(stepUntil(scene, HowToPlayScene::kStepAvoid));
    EXPECT_FALSE(scene->running);
    EXPECT_TRUE(scene->controller->enabled);
    harness.step(10);
    EXPECT_FALSE(scene->running);
    harness.touchBegan(kLeft, 4);
    harness.touchEnded(kLeft, 4);
    harness.step();
    EXPECT_TRUE(scene->running);

    // Step 4 comes with the first bounced bullet removed, and again with the second.
    ASSERT_TRUE(stepUntil(scene, HowToPlayScene::kStepPlay));
    for (int i = 0; i < 120 && !scene->bullets.empty(); ++i) harness.step();
    EXPECT_TRUE(scene->bullets.empty());
    EXPECT_EQ(scene->step, HowToPlayScene::kStepPlay);
    EXPECT_TRUE(scene->running);
    EXPECT_TRUE(scene->controller->enabled);
    EXPECT_FALSE(scene->highlightClipper->isVisible());
    EXPECT_TRUE(scene->menu->isVisible());
    // The hand beside the Play button (at its place of the design size), off the player.
    const engine::Vec2 play = scene->playButton->getPosition();
    EXPECT_EQ(play, (engine::Vec2{568.0f, 450.0f * scene->scaleFactorY}));
    const engine::Size button = scene->playButton->getContentSize();
    EXPECT_EQ(scene->hand->getPosition(),
              (engine::Vec2{play.x + button.width / 2 + handHalf, play.y - button.height / 4}));
    EXPECT_FALSE(scene->hand->getBoundingBox().intersectsRect(scene->player->getBoundingBox()));
}

TEST_F(HowToPlaySceneTest, BouncedBulletMovesTheGuideOnAtTheThresholds) {
    struct Case {
        int step;
        float x;  // the bounced bullet's x; for step 2, its distance right of the player
        int next; // the step after the walk
    };
    const Case cases[] = {
        {HowToPlayScene::kStepFire, 39.0f, HowToPlayScene::kStepFire},
        {HowToPlayScene::kStepFire, 40.0f, HowToPlayScene::kStepBounce},
        {HowToPlayScene::kStepBounce, 161.0f, HowToPlayScene::kStepBounce},
        {HowToPlayScene::kStepBounce, 160.0f, HowToPlayScene::kStepAvoid},
        {HowToPlayScene::kStepBounce, -160.0f, HowToPlayScene::kStepAvoid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " x " << c.x);
        HowToPlayScene* scene = startTutorial();
        // A red bullet standing still where the case puts it.
        Bullet* bounced = Bullet::create();
        bounced->initBullet(Bullet::kNormalKind);
        bounced->bounced = true;
        const float x = c.step == HowToPlayScene::kStepBounce ? scene->player->getPositionX() + c.x : c.x;
        bounced->setPosition(x, 400.0f);
        scene->bulletLayer->addChild(bounced);
        scene->bullets.pushBack(bounced);
        scene->step = c.step;
        scene->updateBullets(0.0f);
        EXPECT_EQ(scene->step, c.next);
    }
}

TEST_F(HowToPlaySceneTest, LinesAndPlayCaptionAreVietnameseOnlyForVi) {
    for (const char* code : {"vi", "vi-VN", "en"}) {
        SCOPED_TRACE(code);
        engine::Application::setCurrentLanguageCode(code);
        const bool vietnamese = std::string(code) == "vi";
        HowToPlayScene* scene = startTutorial();
        for (int step = 0; step < HowToPlayScene::kStepCount; ++step) {
            // No bullet has flown: step 2 leaves the hand where it was.
            const engine::Vec2 hand = scene->hand->getPosition();
            scene->step = step;
            scene->showTutorial();
            const std::string expected =
                vietnamese ? scene->vietnameseTexts.at(step) : HowToPlayScene::englishTexts.at(step);
            EXPECT_EQ(scene->textLabel->getString(), expected) << "step " << step;
            if (step == HowToPlayScene::kStepBounce) {
                EXPECT_EQ(scene->hand->getPosition(), hand);
            }
        }
        EXPECT_EQ(scene->textLabel->getString(),
                  vietnamese ? "Xong rồi. Chơi ngay thôi" : "Now you ready to play");
    }
}

TEST_F(HowToPlaySceneTest, PlayStartsALevelOneRunAndBackGoesHome) {
    // Home's pictures come with the splash's sheet.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GameResources::kSplashSheet);
    HowToPlayScene* scene = startTutorial();
    scene->step = HowToPlayScene::kStepPlay;
    scene->showTutorial();
    doubles.analytics.calls.clear();
    // Play, Play again in the same frame and the back key: one run, nothing else.
    harness.tap(centreOf(scene->menu->getChildren().at(0)));
    scene->playButtonHander(nullptr);
    harness.pressBack();
    harness.step();
    auto* run = dynamic_cast<GameSence*>(harness.runningScene());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(dynamic_cast<HowToPlayScene*>(run), nullptr);
    EXPECT_EQ(run->startData.level, 1);
    const std::vector<std::string>& calls = doubles.analytics.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "logScreen PlayGame Screen");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "logEvent EventCategoryPlay|EventActionClick||1"), 1);

    startTutorial();
    harness.pressBack();
    harness.step();
    EXPECT_NE(dynamic_cast<HomeScene*>(harness.runningScene()), nullptr);
}

} // namespace
