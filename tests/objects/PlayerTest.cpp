// The player: its look by character, the jump and hop physics, the landing, the hit area.
#include "objects/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ObjectTestSupport.h"
#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "persistence/UserData.h"

namespace {

// Steps a player by hand at 60 frames per second and follows its state from take-off to landing. A
// jump or hop records the ground position and sets velocity and acceleration; update then
// integrates them until the player is back at that height, where the speeds are cleared. In the
// air update runs on time multiplied by three, which also speeds up pushed actions. The character
// is read from stored user data inside initPlayer, so a test has to save an id before it makes the
// player.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGroundY = 356.0f; // 296 + half of 120

class PlayerTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        for (int i = 0; i <= 5; ++i) addFrame("stickmanbg000" + std::to_string(i) + ".png", 90, 120);
        addFrame("hitgirl01.png", 90, 120);
        addFrame("hitgirl02.png", 90, 120);
    }

    Player* makePlayer() {
        Player* player = Player::create();
        player->initPlayer(0);
        player->setPosition(568, kGroundY);
        return player;
    }

    // Frames until the player stands again; its highest point on the way.
    static int framesToLand(Player* player, float* peak = nullptr) {
        // The peak starts at the current height, so a call made in mid-air sees only the rest of
        // the flight. The cap of 1000 frames keeps a player that fails to land from hanging the
        // test.
        float top = player->getPositionY();
        int frames = 0;
        while (player->actionState != Player::kOnGround && frames < 1000) {
            player->update(kFrame);
            top = std::max(top, player->getPositionY());
            ++frames;
        }
        if (peak) *peak = top;
        return frames;
    }

    size_t framesOf(Player* player, int id) {
        auto* animate = dynamic_cast<engine::Animate*>(player->animations.at(id));
        // The ground animation loops, so its Animate has to be unwrapped from RepeatForever before
        // its frames can be counted.
        if (!animate) { // the looping one
            auto* forever = dynamic_cast<engine::RepeatForever*>(player->animations.at(id));
            animate = dynamic_cast<engine::Animate*>(forever->getInnerAction());
        }
        return animate->getAnimation()->getFrames().size();
    }
};

TEST_F(PlayerTest, TheStoredCharacterChoosesTheLook) {
    // The fixture has just created new data with no character saved, so the player falls back to
    // id 0.
    Player* stickman = makePlayer();
    EXPECT_EQ(stickman->getIdCharacter(), 0);
    EXPECT_EQ(stickman->getObjectName(), "stickmanbg0001.png");
    EXPECT_TRUE(stickman->isFrameDisplayed(frame("stickmanbg0000.png"))); // animation 0 runs at once
    EXPECT_EQ(framesOf(stickman, Player::kAnimationGround), 6u);
    EXPECT_EQ(framesOf(stickman, Player::kAnimationAir), 1u);
    EXPECT_NE(stickman->currentAnimation, nullptr);

    UserData::saveValueInt("PLAYER_CHRACTER_ID_KEY", 2);
    Player* hitgirl = makePlayer();
    EXPECT_EQ(hitgirl->getIdCharacter(), 2);
    EXPECT_EQ(hitgirl->getObjectName(), "hitgirl01.png");
    EXPECT_TRUE(hitgirl->isFrameDisplayed(frame("hitgirl01.png")));
    EXPECT_EQ(framesOf(hitgirl, Player::kAnimationGround), 2u);

    engine::LogCapture log;
    UserData::saveValueInt("PLAYER_CHRACTER_ID_KEY", 9);
    Player* unknown = makePlayer();
    EXPECT_EQ(unknown->getIdCharacter(), 0);
    EXPECT_TRUE(log.contains("unknown character id 9"));
}

TEST_F(PlayerTest, TheHitAreaIsAQuarterOfThePictureWide) {
    CollisionResolver resolver;
    Player* player = makePlayer();
    player->initCollision(&resolver);
    ASSERT_NE(player->shape, nullptr);
    EXPECT_EQ(player->shape->maskBits, 14);
    EXPECT_EQ(player->shape->categoryBits, 1);
    EXPECT_EQ(player->shape->collisionType, 1);
    EXPECT_EQ(player->shape->getUserData(), player);
    // A quarter of 90 is 22.5, or 11.25 to each side, so 11 is inside and 12 outside. The height
    // is not reduced: 59 is still within half of 120.
    const _point inside{568 + 11, kGroundY + 59};
    const _point outside{568 + 12, kGroundY};
    EXPECT_TRUE(player->shape->isCollisionWithPoint(&inside));
    EXPECT_FALSE(player->shape->isCollisionWithPoint(&outside));
}

TEST_F(PlayerTest, AJumpRisesAbout130AndLandsOnTheGroundWithoutASecondJump) {
    Player* player = makePlayer();
    player->jump();
    EXPECT_EQ(player->actionState, Player::kInAir);
    EXPECT_EQ(player->groundPosition, engine::Vec2(568, kGroundY));
    EXPECT_EQ(player->velocityY, 400);
    EXPECT_EQ(player->accelerationY, -300);

    for (int i = 0; i < 10; ++i) player->update(kFrame);
    const float speed = player->velocityY;
    // An accepted second jump would put velocityY back to 400.
    player->jump(); // in the air: nothing
    EXPECT_EQ(player->velocityY, speed);

    float peak = 0;
    // Falling from 400 by 300 a second, the velocity reaches -400 after about 2.67 s, which at
    // triple speed is 0.89 s. The 10 frames already stepped belong to the total.
    const int frames = 10 + framesToLand(player, &peak);
    // Air time runs 3× faster: the whole jump lasts about 0.9 s.
    EXPECT_NEAR(frames * kFrame, 0.9f, 0.05f);
    // Those 10 frames are only 0.5 s of air time, well before the top at 1.33 s, so the peak still
    // lies in the measured part.
    EXPECT_NEAR(peak - kGroundY, 130, 5);
    // Exact equality holds because landing puts the player on the stored ground height and not
    // wherever the last step ended.
    EXPECT_EQ(player->getPositionY(), kGroundY);
    EXPECT_EQ(player->velocityY, 0);
    EXPECT_EQ(player->accelerationY, 0);

    player->jump(); // on the ground again
    EXPECT_EQ(player->actionState, Player::kInAir);
}

TEST_F(PlayerTest, AHopOfAPlayerThatNeverJumpedLandsBackOnThePath) {
    Player* player = makePlayer();
    player->jumpWhenFireAlienFromUFO();
    // No jump has recorded the ground yet, so the hop takes it from where the player stands;
    // otherwise it would have no right height to land on.
    EXPECT_EQ(player->groundPosition, engine::Vec2(568, kGroundY));
    EXPECT_EQ(player->velocityY, 100);
    float peak = 0;
    EXPECT_LT(framesToLand(player, &peak), 120);
    EXPECT_GT(peak, kGroundY);
    EXPECT_EQ(player->getPositionY(), kGroundY);
}

TEST_F(PlayerTest, AHopInMidAirReplacesTheSpeeds) {
    Player* player = makePlayer();
    player->jump();
    for (int i = 0; i < 5; ++i) player->update(kFrame);
    const float y = player->getPositionY();
    player->jumpWhenFireAlienFromUFO();
    // Recording the ground again here would take the mid-air height, and the player would land
    // above the path.
    EXPECT_EQ(player->groundPosition.y, kGroundY); // learnt at the jump, kept
    EXPECT_EQ(player->velocityY, 100);
    EXPECT_EQ(player->accelerationY, -100);
    EXPECT_EQ(player->getPositionY(), y);
    framesToLand(player);
    EXPECT_EQ(player->getPositionY(), kGroundY);
}

TEST_F(PlayerTest, ADeadPlayerStaysWhereItIsAndCannotJump) {
    Player* player = makePlayer();
    player->jump();
    for (int i = 0; i < 10; ++i) player->update(kFrame);
    const engine::Vec2 where = player->getPosition();
    player->die();
    EXPECT_EQ(player->actionState, Player::kDead);
    EXPECT_EQ(player->getPosition(), where);
    // The speeds are zeroed by hand so that a jump accepted after death would show up as 400.
    player->velocityY = 0;
    player->accelerationY = 0;
    player->jump();
    EXPECT_EQ(player->actionState, Player::kDead);
    EXPECT_EQ(player->velocityY, 0);
}

TEST_F(PlayerTest, PushedActionsRunThreeTimesFasterInTheAir) {
    Player* player = makePlayer();
    player->pushAction(engine::MoveBy::create(30.0f, {300, 0})); // 10 units per second
    player->update(0.1f);                                        // the start tick
    player->update(0.1f);
    EXPECT_NEAR(player->getPositionX(), 569, 1e-3f);
    player->jump();
    player->update(0.1f);
    // Three times 0.1 s at 10 units a second adds 3 to the 569 reached on the ground.
    EXPECT_NEAR(player->getPositionX(), 572, 1e-3f);
}

TEST_F(PlayerTest, TheEndOfAPushedMovementPutsThePlayerBackOnTheGround) {
    Player* player = makePlayer();
    player->jump();
    // Called directly in mid-air: the player overrides the base behaviour, which would set
    // kStateFinished, because it has to stay in play after a scripted move.
    player->onFinishMove();
    EXPECT_EQ(player->actionState, Player::kOnGround);
    EXPECT_EQ(player->objectState, GameObject::kStateInPlay); // not retired like other objects
}

} // namespace
