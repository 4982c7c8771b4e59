// The board at the end of a run: the score and the best, a tip, play again, back to the menu,
// the game service's leaderboard and a screenshot shared through the social network.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "platform/SocialSdk.h"
#include "ui/BaseHomeScene.h"

class MenuItemSpriteScale;

// What the end of a run hands to the result scene.
struct ResultData_ {
    int32_t unused0 = 0;
    int32_t unused1 = 0;
    // The score handed to UserData::setHighScore.
    int32_t finalScore = 0;
    int32_t score = 0;
    int32_t unused4 = 0;
    bool unused5 = false;
    bool unused6 = false;
    // False when a rewarded video was started to revive during the run.
    bool videoNotUsedForRevival = true;
};

// Where the board leads. The home menu and the game scene sit above this folder, so the
// application shell defines these (app/ResultRoutes.cpp).
namespace ResultRoutes {
engine::Scene* homeScene();
engine::Scene* newRun(int32_t level, int32_t points);
} // namespace ResultRoutes

class ResultScene : public BaseHomeScene, public SocialListener {
public:
    // What a successful login goes on to do.
    enum PendingAction : int32_t { kNothing = 0, kCaptureAndShare = 1, kInviteFriends = 2 };

    // Autoreleased: constructed, then initScene. The board comes with initResultData.
    static ResultScene* scene();
    // scene() with the board of `data`.
    static ResultScene* create(const ResultData_& data);

    // Becomes the social SDK's listener and logs the permissions it holds.
    ResultScene();
    ~ResultScene() override;

    // The background and the back key.
    void initScene();
    // The board, its buttons and texts, and the tip.
    void initResultData(const ResultData_& data);
    // The text in the scene's language.
    const char* text(const char* english, const char* vietnamese) const;

    // Play again, the menu and the back key each leave once: the first of them wins.
    void tryButtonHandler(engine::Ref* sender);
    void menuButtonHandler(engine::Ref* sender);
    void backClicked() override;
    void hsClick(engine::Ref* sender);
    // Captures and shares the screen, logging in first when needed.
    void shareButtonHandler(engine::Ref* sender) override;
    void inviteButtonHandler(engine::Ref* sender);
    void publishRequestButtonHandler(engine::Ref* sender);
    void inviteFriendFB();

    // The screenshot chain: capture "screenshot-vr.png" into the writable folder, then the
    // share dialog, or a direct share where the dialog cannot be shown.
    void captureScreen(engine::Ref* sender);
    void afterCaptureScreen(bool succeed, const std::string& outputFile);
    void onDialogPhoto(engine::Ref* sender);
    void onSharePhoto(engine::Ref* sender);
    // Observer of EVENT_REWARD_WATCH_VIDEO while the scene is entered: a log line.
    void rewardWatchVideoAds(engine::Ref* sender);

    void onEnter() override;
    void onExit() override;

    void onInvitableFriends(const std::vector<SocialFriend>& friends) override;
    void onLogin(bool ok, const std::string& message) override;
    void onSharedSuccess(const std::string& message) override;
    void onSharedFailed(const std::string& message) override;
    void onSharedCancel() override;
    void onApiResult(const std::string& tag, const std::string& json) override;
    void onPermission(bool ok, const std::string& message) override;
    void onFetchFriends(bool ok, const std::string& message) override;
    void onInviteFriendsWithInviteIdsResult(bool ok, const std::string& message) override;
    void onInviteFriendsResult(bool ok, const std::string& message) override;
    void onUserInfo(const SocialUser& user) override;

    std::string screenshotPath;
    engine::Layer* ownLayer = nullptr; // child of the scene
    std::string resultLanguageCode;
    MenuItemSpriteScale* menuButton = nullptr;
    MenuItemSpriteScale* tryButton = nullptr;
    MenuItemSpriteScale* shareButton = nullptr;
    MenuItemSpriteScale* highScoreButton = nullptr;
    int32_t pendingSocialAction = kNothing;
    engine::Sprite* board = nullptr;
    // Set by the first of play again, menu and back.
    bool leaving = false;

private:
    // True for the first caller only.
    bool beginLeaving();
    void loginForPendingAction(PendingAction action);
    // The board's buttons, and the caption under the high-score icon.
    void addBoardButtons();
    // The tip at the top and the board below it, both within the screen whatever its shape.
    void placeTipAndBoard();
};
