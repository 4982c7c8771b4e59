// The on-screen pad: jump reaches the player, fire the scene's hooks, press and release
// through the delegate, no press while disabled (releases always).
#include "objects/GameController.h"

#include <gtest/gtest.h>

#include <string>

#include "ObjectTestSupport.h"
#include "objects/GameButtons.h"
#include "objects/Player.h"
#include "ui/BaseHomeScene.h"

namespace {

// Counts the two fire hooks separately, so a test can tell a press from a release and notice a
// call that comes twice.
class RecordingScene : public BaseHomeScene {
public:
    void onControllerFireButtonDown() override { ++fireDown; }
    void onControllerFireButtonUp() override { ++fireUp; }
    int fireDown = 0;
    int fireUp = 0;
};

// Touches enter through the harness rather than by calling the pad's methods, so the buttons' hit
// areas and the delegate take part. Results are read from the scene's two counters and the
// player's actionState.
class GameControllerTest : public ObjectTest {
protected:
    // gtest calls only this override, so the base's SetUp has to be called by hand, before the
    // first addFrame().
    void SetUp() override {
        ObjectTest::SetUp();
        addFrame("jump button.png", 110, 110);
        addFrame("fire button.png", 110, 110);
        addFrame("stickmanbg0001.png", 90, 120);
        for (int i = 0; i <= 5; ++i) addFrame("stickmanbg000" + std::to_string(i) + ".png", 90, 120);

        scene = new RecordingScene();
        scene->autorelease();
        player = Player::create();
        player->initPlayer(0);
        player->setPosition(568, 356);
        scene->addChild(player);
        controller = GameController::create();
        controller->setPlayer(player);
        controller->setGameEndelss(scene);
        controller->initController();
        scene->addChild(controller);
        harness.runScene(scene);
    }

    // No frame is stepped during or after the tap, so whatever a test expects of it has to happen
    // inside the two touch calls.
    void tap(const engine::Vec2& at) {
        harness.touchBegan(at);
        harness.touchEnded(at);
    }

    static constexpr engine::Vec2 kJump{120, 190};
    // 1016, the mirror image of kJump across the design width of 1136.
    static constexpr engine::Vec2 kFire{1136 - 120, 190};

    RecordingScene* scene = nullptr;
    Player* player = nullptr;
    GameController* controller = nullptr;
};

TEST_F(GameControllerTest, TheButtonsSitInTheLowerCornersEachInAMenuOfItsOwn) {
    auto* jump = dynamic_cast<GameButtons*>(harness.findByTag(GameController::kJumpButtonTag));
    auto* fire = dynamic_cast<GameButtons*>(harness.findByTag(GameController::kFireButtonTag));
    ASSERT_NE(jump, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(jump->getPosition(), kJump);
    EXPECT_EQ(fire->getPosition(), kFire);
    EXPECT_NE(jump->getParent(), fire->getParent());
    EXPECT_EQ(jump->getParent()->getParent(), controller);
    EXPECT_FLOAT_EQ(fire->getScale(), 1.2f);
    EXPECT_EQ(fire->getOpacity(), 160);
    EXPECT_EQ(fire->getGameDelegate(), controller);
}

// A tap on jump also sends a release, so fireUp staying 0 shows that releases are told apart by
// button.
TEST_F(GameControllerTest, JumpReachesThePlayerAndFireReportsPressAndRelease) {
    tap(kJump);
    EXPECT_EQ(player->actionState, Player::kInAir);
    EXPECT_EQ(scene->fireDown, 0);
    EXPECT_EQ(scene->fireUp, 0); // releasing jump does nothing

    harness.touchBegan(kFire);
    EXPECT_EQ(scene->fireDown, 1);
    EXPECT_EQ(scene->fireUp, 0);
    harness.touchEnded(kFire);
    EXPECT_EQ(scene->fireUp, 1);
}

TEST_F(GameControllerTest, ReleaseIsReportedWhenTheTouchSlidesOffTheButton) {
    harness.touchBegan(kFire);
    // 316 left of the button's centre, while the 110 wide picture at scale 1.2 reaches only 66 to
    // each side.
    harness.touchMoved({700, 400});
    EXPECT_EQ(scene->fireUp, 1);
    // The slide has already released the button, so lifting the finger must not count a second
    // time.
    harness.touchEnded({700, 400});
    EXPECT_EQ(scene->fireDown, 1);
    EXPECT_EQ(scene->fireUp, 1);
}

TEST_F(GameControllerTest, ADisabledPadTakesNoPressButPassesEveryRelease) {
    controller->setEnableGameControll(false);
    tap(kJump);
    tap(kFire);
    EXPECT_EQ(player->actionState, Player::kOnGround);
    EXPECT_EQ(scene->fireDown, 0);
    EXPECT_EQ(scene->fireUp, 1) << "a release never leaves fire held";

    controller->setEnableGameControll(true);
    // The pad is switched off in mid-press. The release still arrives, making fireUp 1 + 1 = 2,
    // while fireDown is 1 because the earlier press was refused.
    harness.touchBegan(kFire);
    controller->setEnableGameControll(false);
    harness.touchEnded(kFire);
    EXPECT_EQ(scene->fireDown, 1);
    EXPECT_EQ(scene->fireUp, 2);
}

// Null is a valid value for both targets. The player and the scene still exist here, so their
// unchanged state shows that the pad has let go of them.
TEST_F(GameControllerTest, WithoutTargetsThePadDoesNothing) {
    controller->setPlayer(nullptr);
    controller->setGameEndelss(nullptr);
    tap(kJump);
    tap(kFire);
    EXPECT_EQ(player->actionState, Player::kOnGround);
    EXPECT_EQ(scene->fireDown, 0);
}

} // namespace
