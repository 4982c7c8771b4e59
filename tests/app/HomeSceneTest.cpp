// The home scene: Play and the first install, one scene change per press, captions by
// language, the back key, bullet holes and the character switch dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/HomeScene.h"
#include "app/SceneFlowTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "persistence/DataEncrypt.h"
#include "persistence/UserData.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

using engine::Vec2;
using engine::testing::EngineHarness;

namespace {

// Tests work on a real home scene run by the harness. The helpers find things by what the scene
// attaches to them: a label child for a caption, a name for the arrow, a tag for a character.
// arrowOf() and characterButton() search popupLayer, so the switch dialog has to be open first.
class HomeSceneTest : public shell_test::SceneFlowTest {
protected:
    // The pointer is borrowed: nothing here retains the scene, so use it only until another scene
    // replaces it.
    HomeScene* enterHome() {
        HomeScene* home = HomeScene::scene();
        harness.runScene(home);
        return home;
    }
    // Looks at direct children only and returns the first label's text. A button without a label
    // gives an empty string, so the comparison fails instead of crashing.
    static std::string captionOf(engine::Node* button) {
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    }
    static engine::Node* arrowOf(HomeScene* home) {
        return EngineHarness::findByName(home->popupLayer, "chose_switch");
    }
    // The tag is the character id. The dialog's other buttons have the same class and are passed
    // over by tag; null when no button has the id.
    static MenuItemSpriteScale* characterButton(HomeScene* home, int id) {
        for (auto* button : EngineHarness::findAllOf<MenuItemSpriteScale>(home->popupLayer))
            if (button->getTag() == id) return button;
        return nullptr;
    }
};

} // namespace

TEST_F(HomeSceneTest, FirstPlayOpensTheTutorialAndTheNextPlayARun) {
    HomeScene* home = enterHome();
    harness.tap(centreOf(home->playButton));
    harness.step();
    // The first press stores the flag; the default of 0 lets an unset key fail the check.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("FIRST_INSTALL", 0), 1);
    EXPECT_NE(dynamic_cast<HowToPlayScene*>(harness.runningScene()), nullptr);
    EXPECT_EQ(runsBuilt(), 0);

    // A new scene, but the stored flag remains, so the same tap now leads to a run.
    home = enterHome();
    harness.tap(centreOf(home->playButton));
    harness.step();
    EXPECT_EQ(dynamic_cast<HowToPlayScene*>(harness.runningScene()), nullptr);
    EXPECT_NE(dynamic_cast<GameSence*>(harness.runningScene()), nullptr);
    EXPECT_EQ(runsBuilt(), 1);
}

TEST_F(HomeSceneTest, OnlyTheFirstPressThatLeavesTheSceneCounts) {
    HomeScene* home = enterHome();
    // Two Play presses in one frame on a fresh install: the tutorial, and nothing more.
    home->playButtonHander(nullptr);
    // No frame passes between these calls, so home is still the running scene and must itself turn
    // down everything after the first press.
    home->playButtonHander(nullptr);
    home->howToPlay(nullptr);
    harness.pressBack();
    harness.step();
    // Each of the three checks matches one surplus press: a run from the second Play, the screen
    // log from howToPlay(), the end of the application from the back key.
    EXPECT_EQ(runsBuilt(), 0);
    EXPECT_EQ(analyticsCount("logScreen HowToPlay Screen"), 0);
    EXPECT_FALSE(harness.director()->isEnded());
    EXPECT_NE(dynamic_cast<HowToPlayScene*>(harness.runningScene()), nullptr);
}

TEST_F(HomeSceneTest, ButtonsReachTheGameServiceAndAnalytics) {
    const struct {
        const char* button;
        void (HomeScene::*press)(engine::Ref*);
        std::vector<std::string> analytics;
    } cases[] = {
        {"high score",
         &HomeScene::highScoreButtonHandler,
         {"logScreen HighScore Screen", "logEvent View Highscore|Click||1", "dispatchHits"}},
        {"achievements", &HomeScene::achiementButtonHandler, {"logScreen Achievement Screen"}},
        {"tutorial",
         &HomeScene::howToPlay,
         {"logScreen HowToPlay Screen", "logEvent Watch how to play|Click||1", "dispatchHits"}},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case, because a handler that leaves the scene makes it ignore
        // later presses.
        HomeScene* home = enterHome();
        // Cleared after entering, since building the home scene logs a screen of its own.
        doubles.analytics.calls.clear();
        (home->*c.press)(nullptr);
        std::vector<std::string> calls = doubles.analytics.calls;
        EXPECT_EQ(calls, c.analytics) << c.button;
    }
    engine::LogCapture log;
    enterHome()->highScoreButtonHandler(nullptr);
    EXPECT_TRUE(log.contains("begin sumbitscore"));
    EXPECT_TRUE(log.contains("begin show leather borad"));
}

TEST_F(HomeSceneTest, CaptionsAreVietnameseOnlyForExactlyVi) {
    for (const char* code : {"vi", "vi-VN", "VI", "en"}) {
        // Set before the scene is built, so that its captions are chosen under this code.
        engine::Application::setCurrentLanguageCode(code);
        HomeScene* home = enterHome();
        const bool vietnamese = std::string(code) == "vi";
        EXPECT_EQ(captionOf(home->playButton), vietnamese ? "Chơi" : "Play") << code;
        EXPECT_EQ(captionOf(home->tutorialButton), vietnamese ? "Hướng Dẫn" : "Tutorial") << code;
        EXPECT_EQ(home->switchCaption->getString(), vietnamese ? "ĐỔI NGƯỜI" : "SWITCH") << code;
    }
}

TEST_F(HomeSceneTest, BackKeyClosesAnOpenDialogAndOtherwiseEndsTheApplication) {
    HomeScene* home = enterHome();
    home->switchButtonHandler(nullptr);
    ASSERT_NE(home->popupLayer, nullptr);
    // Any key closes the dialog.
    harness.keyReleased(engine::EventKeyboard::KeyCode::KEY_SPACE);
    // Two separate effects: the slot is emptied, and the layer itself is gone from the scene tree.
    EXPECT_EQ(home->popupLayer, nullptr);
    EXPECT_TRUE(EngineHarness::findAllOf<PopupTopLayer>(home).empty());

    home->switchButtonHandler(nullptr);
    harness.pressBack();
    harness.step();
    EXPECT_TRUE(EngineHarness::findAllOf<PopupTopLayer>(home).empty());
    // The press that closed the dialog must not also end the application; the step before gives a
    // delayed end time to show.
    EXPECT_FALSE(harness.director()->isEnded());

    // With no dialog open, a key other than back does nothing.
    harness.keyReleased(engine::EventKeyboard::KeyCode::KEY_SPACE);
    harness.step();
    EXPECT_FALSE(harness.director()->isEnded());
    harness.pressBack();
    harness.step();
    EXPECT_TRUE(harness.director()->isEnded());
}

TEST_F(HomeSceneTest, TouchingTheBackgroundCutsAHoleAndButtonsCutNone) {
    HomeScene* home = enterHome();
    home->onTouchesBegan({}, nullptr); // an empty touch set
    harness.tap(centreOf(home->rateButton));
    // The hidden switch button takes no touch either: the touch reaches the background.
    harness.tap(centreOf(home->switchButton));
    EXPECT_EQ(home->popupLayer, nullptr);
    // The one hole comes from the tap over the hidden switch button; the empty touch set and the
    // rate button add none. ASSERT protects the indexing below.
    ASSERT_EQ(home->holesLayer->getChildrenCount(), 1u);

    // Taps at x = 100 to 119 add twenty holes to the one already there, giving 21.
    for (int i = 0; i < 20; ++i) harness.tap({100.0f + i, 500.0f});
    ASSERT_EQ(home->holesLayer->getChildrenCount(), 21u);
    ASSERT_EQ(home->holeStencilLayer->getChildrenCount(), 21u);
    // Starts at 1 to skip the hole over the switch button. Index 1 is the tap at x = 100 and index
    // 20 the one at x = 119.
    for (std::size_t i = 1; i < 21; ++i) {
        engine::Node* rim = home->holesLayer->getChildren()[i];
        // Rim and stencil are paired by index, so both layers must receive their children in the
        // same order.
        engine::Node* stencil = home->holeStencilLayer->getChildren()[i];
        EXPECT_EQ(rim->getPosition(), Vec2(100.0f + static_cast<float>(i - 1), 500.0f));
        EXPECT_GE(rim->getScale(), 0.9f);
        EXPECT_LT(rim->getScale(), 1.1f);
        EXPECT_GE(rim->getRotation(), 0.0f);
        EXPECT_LT(rim->getRotation(), 360.0f);
        EXPECT_EQ(stencil->getPosition(), rim->getPosition());
        // Exact equality, not a range: the stencil has to take the rim's own values, or the
        // opening would not line up with its edge.
        EXPECT_EQ(stencil->getScale(), rim->getScale());
        EXPECT_EQ(stencil->getRotation(), rim->getRotation());
    }
}

TEST_F(HomeSceneTest, SwitchDialogPointsAtTheStoredCharacterAndStoresTheChosenOne) {
    // A stored id is limited to 0 to 4 for display: 3 stays 3, 9 becomes 4 and −2 becomes 0.
    const struct {
        int stored;
        int shown;
    } cases[] = {{3, 3}, {9, 4}, {-2, 0}};
    for (const auto& c : cases) {
        UserData::saveValueInt("PLAYER_CHRACTER_ID_KEY", c.stored);
        HomeScene* home = enterHome();
        home->switchButtonHandler(nullptr);
        harness.advance(1.2f);
        MenuItemSpriteScale* button = characterButton(home, c.shown);
        ASSERT_NE(button, nullptr);
        EXPECT_NEAR(arrowOf(home)->getPosition().x, button->getPosition().x, 0.01f) << "stored " << c.stored;
    }

    // The loop's last scene is still running with its dialog open and the arrow on character 0, so
    // choosing 1 is a real change.
    auto* home = dynamic_cast<HomeScene*>(harness.runningScene());
    ASSERT_NE(home, nullptr);
    harness.tap(centreOf(characterButton(home, 1)));
    EXPECT_EQ(UserData::getValueInt("PLAYER_CHRACTER_ID_KEY"), 1);
    // Saves reach the disk through the background writer.
    DataEncrypt::flushSaves();
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(
        engine::FileUtils::getInstance()->getWritablePath() + "UserData.g9d"))
        << "the choice was not saved";
    EXPECT_NEAR(arrowOf(home)->getPosition().x, characterButton(home, 1)->getPosition().x, 0.01f);
    EXPECT_NE(home->popupLayer, nullptr) << "the dialog stays open";

    // Without its arrow the dialog still stores the choice.
    arrowOf(home)->removeFromParent();
    // Called directly with the button as sender; its tag, 2, is the id that gets stored.
    home->switchPlayer(characterButton(home, 2));
    EXPECT_EQ(UserData::getValueInt("PLAYER_CHRACTER_ID_KEY"), 2);

    // Its close button empties the popup slot.
    harness.tap(centreOf(EngineHarness::findAllOf<MenuItemSpriteScale>(home->popupLayer).back()));
    // The tap above takes the last button found in the dialog as the close button, so this relies
    // on it staying last in the search order.
    EXPECT_EQ(home->popupLayer, nullptr);
}
