// The result scene: the board, the ways out of it, and the social network's screenshot share.
#include "scenes/ResultScene.h"

#include <algorithm>
#include <memory>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "engine/ScreenCapture.h"
#include "persistence/UserData.h"
#include "platform/AnalyticsEvents.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformSettings.h"
#include "platform/VideoNotifications.h"
#include "ui/DialogKit.h"
#include "ui/MenuItemSpriteScale.h"

using engine::Vec2;

namespace {

constexpr const char* kScreenshotFile = "screenshot-vr.png";
constexpr float kTipTop = 80.0f; // the tip's centre below the top at the design size
// Space kept between the tip, the board and the screen's edges in placeTipAndBoard.
constexpr float kGap = 8.0f;

// A row of the board: its picture, the caption on the left and the number on the right.
void addScoreRow(engine::Node* board, Vec2 position, const char* caption, int value) {
    const DialogKit::TextStyle kRowText{DialogKit::kTitleFont, 40, engine::Color3B::BLACK};
    engine::Sprite* row = engine::Sprite::createWithSpriteFrameName("menu_score.png");
    row->setAnchorPoint({0.0f, 0.5f});
    row->setPosition(position);
    board->addChild(row);
    const engine::Size size = row->getContentSize();
    // The caption's box runs from 40 to 290. The number's is anchored on its right at 450 and 150
    // wide, so it starts at 300, and a long value grows towards the caption without reaching it.
    DialogKit::addLabel(row, caption, kRowText, {0.0f, 0.5f}, {40.0f, size.height / 2},
                        {250.0f, size.height});
    DialogKit::addLabel(row, std::to_string(value), kRowText, {1.0f, 0.5f}, {450.0f, size.height / 2},
                        {150.0f, size.height});
}

// Both share paths build their content here, so they differ only in title. The path must name a
// file that exists; the callers check that first.
SocialShareInfo photo(const char* title, const std::string& path) {
    SocialShareInfo info;
    info.kind = SocialShareInfo::Kind::Photo;
    info.title = title;
    info.image = path;
    return info;
}

} // namespace

// Returns an autoreleased scene without a board, so a caller that keeps it must hand it to the
// director or retain it before the pool is drained.
ResultScene* ResultScene::scene() {
    auto* scene = new ResultScene();
    scene->initScene();
    scene->autorelease();
    return scene;
}

// initResultData follows scene() because the board is added to ownLayer after the background, and
// so is drawn over it.
ResultScene* ResultScene::create(const ResultData_& data) {
    ResultScene* result = scene();
    result->initResultData(data);
    return result;
}

// Listens to the social SDK from construction to destruction, not just while entered, so a login
// or share answer can still reach a scene that isn't on show. The destructor has to undo this, or
// the SDK would hold a dangling pointer.
ResultScene::ResultScene() {
    ownLayer = engine::Layer::create();
    ownLayer->setPosition(Vec2::ZERO);
    addChild(ownLayer);
    SocialSdk& social = PlatformServices::social();
    social.setListener(this);
    for (const std::string& permission : social.getPermissions())
        engine::debugLog("ResultScene FB PERMISSION %s", permission.c_str());
    resultLanguageCode = engine::Application::getCurrentLanguageCode();
}

ResultScene::~ResultScene() {
    PlatformServices::social().removeListener(this);
    engine::debugLog("ResultScene FB REMOVE Listener ~ResultScene");
}

void ResultScene::initScene() {
    screenshotPath.clear();
    pendingSocialAction = kNothing;

    engine::Sprite* bg = engine::Sprite::create("bgGame.png");
    bg->setPosition(winSize.width / 2, winSize.height / 2);
    const engine::Size size = bg->getContentSize();
    // Each axis is stretched only when the screen is larger than the picture, and the two factors
    // may differ. The size checks avoid dividing by zero when the picture is empty.
    if (size.width > 0 && winSize.width > size.width) bg->setScaleX(winSize.width / size.width);
    if (size.height > 0 && winSize.height > size.height) bg->setScaleY(winSize.height / size.height);
    ownLayer->addChild(bg);

    auto* keys = engine::EventListenerKeyboard::create();
    // The raw pointer to this is fine as the listener is tied to this node's place in the scene
    // graph and doesn't outlive it.
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    listeners.pushBack(keys);
}

// Of the data, only score and videoNotUsedForRevival are read; finalScore has no effect on the
// board. The board must exist before addBoardButtons and the rows, which use its size and become
// its children. placeTipAndBoard comes last and scales the finished board with everything on it.
void ResultScene::initResultData(const ResultData_& data) {
    if (!data.videoNotUsedForRevival) engine::debugLog("watch video ads roi ko show interst ads nua");
    board = engine::Sprite::create("game over board.png");
    board->setAnchorPoint({0.5f, 0.5f});
    ownLayer->addChild(board);
    addBoardButtons();
    const engine::Size b = board->getContentSize();
    DialogKit::addLabel(board, text("Game Over", "Thất bại"), DialogKit::kTitle, {0.5f, 1.0f},
                        {b.width / 2, b.height - 10}, {b.width - 40, 0});
    addScoreRow(board, {100.0f, b.height / 2 + 100}, text("Score:", "Điểm:"), data.score);
    // The run's own score is a floor: a best below it would be a stale read, never the truth.
    addScoreRow(board, {100.0f, b.height / 2}, text("Best:", "Kỉ lục:"),
                std::max(UserData::getHighScore(), data.score));
    placeTipAndBoard();
}

// An exact comparison, so a code such as "vi-VN" would give English. It returns one of its two
// arguments, so the result lives as long as the string passed in.
const char* ResultScene::text(const char* english, const char* vietnamese) const {
    // The application's language rule: Vietnamese for exactly "vi".
    return resultLanguageCode == "vi" ? vietnamese : english;
}

// Positions are in the board's own unscaled coordinates, so the buttons follow when
// placeTipAndBoard shrinks or moves it. The three main buttons stand on one line, 320 apart around
// the board's centre.
void ResultScene::addBoardButtons() {
    const engine::Size b = board->getContentSize();
    shareButton = initButtonLanguage(
        "Share", [this](Ref* sender) { shareButtonHandler(sender); }, "share_fb", false, 35);
    shareButton->setPosition(b.width / 2, 100);
    tryButton = initButtonLanguage(
        text("Resume", "Tiếp tục"), [this](Ref* sender) { tryButtonHandler(sender); }, "menu_resume", false,
        35);
    tryButton->setPosition(b.width / 2 + 320, 100);
    menuButton = initButtonLanguage(
        "Menu", [this](Ref* sender) { menuButtonHandler(sender); }, "menu_menu", false, 35);
    menuButton->setPosition(b.width / 2 - 320, 100);
    MenuItemSpriteScale* invite = initButtonLanguage(
        "Invite", [this](Ref* sender) { inviteButtonHandler(sender); }, "butt1", false, 30);
    invite->setPosition(b.width + 150, 80);
    MenuItemSpriteScale* permission = initButtonLanguage(
        "Permission", [this](Ref* sender) { publishRequestButtonHandler(sender); }, "butt1", false, 30);
    permission->setPosition(b.width + 150, 140);
    // Invite and permission are built and wired but never shown by this class. They lie beyond the
    // board's right edge, so making them visible would also need a check of where they land on the
    // screen.
    invite->setVisible(false);
    permission->setVisible(false);

    highScoreButton =
        MenuItemSpriteScale::create("highscore_menu.png", 0.95f, [this](Ref* sender) { hsClick(sender); });
    highScoreButton->setPosition(b.width - 200, 300);
    // Under the icon, on the board: a caption beside its button, not inside it.
    const float captionTop = 300 - highScoreButton->getContentSize().height / 2 - 20.0f;
    // For an icon 100 high the caption's top is 300 - 50 - 20 = 230, so there is a gap of 20 below
    // the icon. The anchor at the top lets longer text grow downwards, away from it.
    DialogKit::addLabel(board, text("HIGH SCORE", "ĐIỂM CAO"),
                        {DialogKit::kCaptionFont, 30, DialogKit::kCaptionGrey}, {0.5f, 1.0f},
                        {b.width - 200, captionTop}, {260.0f, 0.0f});

    engine::Menu* boardMenu =
        engine::Menu::create({tryButton, menuButton, shareButton, highScoreButton, invite, permission});
    // With the menu at the board's origin, the item positions above are board positions. Any other
    // place would shift all the buttons away from the caption and rows.
    boardMenu->setPosition(Vec2::ZERO);
    board->addChild(boardMenu);
}

// Works from the top down: fit the tip, find its lower edge, then scale and place the board in
// what is left. The order matters, as each step uses the result of the one before.
void ResultScene::placeTipAndBoard() {
    engine::Label* tip = DialogKit::addLabel(
        this,
        text("TIP : your bullet will bounce back \n  when collision with edge of phone. \n Fire 2-3 bullet "
             "in a row is the best way.",
             "TIP : Đạn đập lại khi va \nvào cạnh điện thoại.\n Bắn 2-3 phát 1 lúc thôi nhé"),
        {DialogKit::kTextFont, 40, engine::Color3B::BLUE}, {0.5f, 0.5f},
        {winSize.width / 2, winSize.height - kTipTop});
    tip->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    // At the design size the tip and the board stand where they always did. On a shorter
    // screen the tip keeps the top and the board the room below it: both shrink to share the
    // height, the tip to no less than a fifth of it.
    const engine::Size b = board->getContentSize();
    const float h = winSize.height;
    // With h = 720 and a board 500 high, the room is 720 - 500 - 32 = 188. With h = 480 that sum
    // is -52, so the floor of 0.22 * 480 = 105.6 applies and the board has to shrink instead.
    const float tipRoom = std::max(h - b.height - 4 * kGap, h * 0.22f);
    DialogKit::fitLabel(tip, {winSize.width - 2 * kGap, tipRoom});
    // The text's size is multiplied by the scale because fitLabel may just have reduced it; the
    // unscaled height would push the board lower than needed.
    const float tipHeight = DialogKit::textSize(tip).height * tip->getScale();
    // The usual centre is kTipTop below the top. A tip higher than 160 would then stick out above
    // the screen, so its centre moves down to half its height.
    const float tipY = std::min(h - kTipTop, h - tipHeight / 2);
    tip->setPosition(winSize.width / 2, tipY);
    const float tipBottom = tipY - tipHeight / 2;
    // Never enlarges the board. At h = 480 with a tip 105.6 high, its centre is 400 and its lower
    // edge 347.2, so the scale is (347.2 - 8) / 500 = 0.6784 and the board becomes 339.2 high.
    const float scale = std::min(1.0f, (tipBottom - kGap) / b.height);
    board->setScale(scale);
    // Prefers 50 below the screen's centre, but moves down when the board would overlap the tip.
    // In the same example that is the lower of 190 and 347.2 - 169.6, so 177.6.
    const float boardY = std::min(h / 2 - 50, tipBottom - b.height * scale / 2);
    // The bottom edge wins over the wish above: the centre is at least kGap plus half the drawn
    // height. Here that is 8 + 169.6 = 177.6, so the board just fits between the tip and the gap.
    board->setPosition(winSize.width / 2, std::max(boardY, kGap + b.height * scale / 2));
}

// The flag is never cleared, so a scene that has begun to leave can't be used again. Without it,
// two presses before the switch takes effect would each build and set a new scene.
bool ResultScene::beginLeaving() {
    if (leaving) return false;
    leaving = true;
    return true;
}

void ResultScene::tryButtonHandler(Ref* /*sender*/) {
    if (!beginLeaving()) return;
    if (tryButton) tryButton->setEnabled(false);
    if (menuButton) menuButton->setEnabled(false);
    // Level and points are read at the press, not taken from the ResultData_ the board was built
    // with, so the new run starts from what UserData holds now.
    engine::Director::getInstance()->replaceScene(
        ResultRoutes::newRun(UserData::getLevel(), UserData::getPoint()));
}

void ResultScene::menuButtonHandler(Ref* /*sender*/) {
    // The home scene is built only once beginLeaving has agreed, so a press that comes too late
    // creates nothing.
    if (beginLeaving()) engine::Director::getInstance()->replaceScene(ResultRoutes::homeScene());
}

// Shares the menu button's path, and so its guard: back after a press of play again does nothing.
// The null sender is fine because the handler ignores it.
void ResultScene::backClicked() {
    menuButtonHandler(nullptr);
}

// Doesn't go through beginLeaving, since the leaderboard opens without replacing this scene. The
// best score is submitted before the board is asked for, so the request to show it follows the
// newest value.
void ResultScene::hsClick(Ref* /*sender*/) {
    AnalyticsEvents::logScreen(AnalyticsEvents::HighScoreScreen);
    AnalyticsEvents::send(AnalyticsEvents::ViewHighscore);
    ButtonPlatformSupport::submitScore(UserData::getHighScore());
    ButtonPlatformSupport::showLeatherBoard();
}

void ResultScene::loginForPendingAction(PendingAction action) {
    // Stored before login is called, so an answer that arrives during the call already finds it.
    // There is one slot: an invite pressed while a share waits for its login replaces the share.
    pendingSocialAction = action;
    PlatformServices::social().login({"public_profile", "email", "user_friends"});
}

// Logged in, the capture starts at once; otherwise onLogin starts it after a successful login.
// Either way the chain goes on through afterCaptureScreen and onDialogPhoto.
void ResultScene::shareButtonHandler(Ref* /*sender*/) {
    if (PlatformServices::social().isLoggedIn()) {
        captureScreen(nullptr);
    } else {
        loginForPendingAction(kCaptureAndShare);
    }
}

void ResultScene::inviteButtonHandler(Ref* /*sender*/) {
    if (PlatformServices::social().isLoggedIn()) {
        inviteFriendFB();
    } else {
        loginForPendingAction(kInviteFriends);
    }
}

void ResultScene::publishRequestButtonHandler(Ref* /*sender*/) {
    SocialSdk& social = PlatformServices::social();
    // Without a login this does nothing, unlike share and invite, which log in first and then
    // carry on.
    if (social.isLoggedIn()) social.requestPublishPermissions({"publish_actions"});
}

void ResultScene::inviteFriendFB() {
    PlatformServices::social().inviteFriends(PlatformSettings::inviteAppLink,
                                             PlatformSettings::invitePreviewPicture);
}

void ResultScene::captureScreen(Ref* /*sender*/) {
    engine::debugLog("##FB captureScreen");
    // The capture answers after the next draw, when a button pressed in this frame may have
    // replaced the scene: it keeps the scene alive until then, and lets go even when the
    // answer never comes.
    retain();
    // Balances the retain above. The deleter calls release, not delete, since the engine counts
    // references to the scene; copies of the callback share this one pointer, so the release
    // happens exactly once, when the last copy is gone.
    std::shared_ptr<ResultScene> keep(this, [](ResultScene* scene) { scene->release(); });
    engine::utils::captureScreen(
        [keep](bool succeed, const std::string& outputFile) {
            keep->afterCaptureScreen(succeed, outputFile);
        },
        kScreenshotFile);
}

void ResultScene::afterCaptureScreen(bool succeed, const std::string& outputFile) {
    engine::debugLog("##FB afterCaptureScreen: %s", outputFile.c_str());
    // A failed capture ends the chain here and leaves screenshotPath as it was, so no dialog opens
    // for a picture that wasn't written.
    if (!succeed) return;
    screenshotPath = outputFile;
    onDialogPhoto(nullptr);
}

void ResultScene::onDialogPhoto(Ref* /*sender*/) {
    engine::debugLog("##FB %s", "onDialogPhoto");
    // Checks the file as well as the path, because the picture may have been removed since it was
    // captured. Unlike onSharePhoto it gives up instead of capturing again.
    if (screenshotPath.empty() || !engine::FileUtils::getInstance()->isFileExist(screenshotPath)) {
        engine::debugLog("##FB capture screen first");
        return;
    }
    engine::debugLog("dialog photo: %s", screenshotPath.c_str());
    const SocialShareInfo info = photo("onDialogPhoto", screenshotPath);
    SocialSdk& social = PlatformServices::social();
    if (social.canPresentDialog(info)) {
        social.dialog(info);
    } else {
        // The fallback where the SDK can't show its dialog for this photo. The file was found just
        // above, so onSharePhoto normally goes straight to the direct share.
        onSharePhoto(nullptr);
    }
    // Counts shares that were started, by dialog or directly, not ones that were completed; the
    // early return above sends nothing.
    AnalyticsEvents::send(AnalyticsEvents::SharePhoto);
}

void ResultScene::onSharePhoto(Ref* /*sender*/) {
    engine::debugLog("##FB %s", "onSharePhoto");
    if (screenshotPath.empty() || !engine::FileUtils::getInstance()->isFileExist(screenshotPath)) {
        engine::debugLog("##FB capture screen first");
        // Restarts the chain from the capture and returns, since the picture arrives later. The
        // new capture leads to onDialogPhoto, which picks dialog or direct share afresh.
        captureScreen(nullptr);
        return;
    }
    engine::debugLog("##FB dialog photo: %s", screenshotPath.c_str());
    PlatformServices::social().share(photo("onSharePhoto", screenshotPath));
}

void ResultScene::rewardWatchVideoAds(Ref* sender) {
    // Anything but a boxed bool counts as a skipped video.
    auto* watched = dynamic_cast<engine::Bool*>(sender);
    engine::debugLog(watched && watched->getValue() ? "watch video ads finish" : "skiped watch video ads");
}

// The observer's callback holds a raw pointer to this, so onExit must remove it under the same
// target and event name. Otherwise a later video notification would call into a scene that may be
// gone.
void ResultScene::onEnter() {
    BaseHomeScene::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(
        this, EVENT_REWARD_WATCH_VIDEO, [this](Ref* payload) { rewardWatchVideoAds(payload); });
}

void ResultScene::onExit() {
    BaseHomeScene::onExit();
    engine::NotificationCenter::getInstance()->removeObserver(this, EVENT_REWARD_WATCH_VIDEO);
}

void ResultScene::onLogin(bool ok, const std::string& /*message*/) {
    if (!ok) return;
    // Acted on once: a later login (the game service's, another screen's) must not share again.
    const int32_t action = pendingSocialAction;
    // Cleared before the action runs, so that a further login answer arriving while it runs finds
    // nothing left to do. With kNothing pending, neither branch below is taken and the login is
    // ignored.
    pendingSocialAction = kNothing;
    if (action == kCaptureAndShare) {
        captureScreen(nullptr);
    } else if (action == kInviteFriends) {
        inviteFriendFB();
    }
}

// The share's outcome only informs the player. No state changes, so the same screenshot can be
// shared again.
void ResultScene::onSharedSuccess(const std::string& message) {
    engine::debugLog("##FB onSharedSuccess:%s", message.c_str());
    engine::messageBox(message.c_str(), "share success");
}

void ResultScene::onSharedFailed(const std::string& message) {
    engine::debugLog("##FB onSharedFailed:%s", message.c_str());
    engine::messageBox(message.c_str(), "share failed");
}

void ResultScene::onSharedCancel() {
    engine::debugLog("##FB onSharedCancel");
    // The text is empty because a cancel brings no message to show.
    engine::messageBox("", "share cancel");
}

void ResultScene::onFetchFriends(bool ok, const std::string& message) {
    engine::debugLog("##FB onFetchFriends: %d, %s", ok ? 1 : 0, message.c_str());
    // The names come from the SDK's own list, not from the arguments, and are logged whatever ok
    // says.
    for (const SocialFriend& friendInfo : PlatformServices::social().getFriends())
        engine::debugLog("##FB friend: %s %s", friendInfo.id.c_str(), friendInfo.name.c_str());
    engine::messageBox("", "fetch friends");
}

// From here down the SDK's answers are only logged: they change no state in the scene and start no
// further step.
void ResultScene::onPermission(bool ok, const std::string& message) {
    engine::debugLog("##FB onPermission: %d, error: %s", ok ? 1 : 0, message.c_str());
}

void ResultScene::onApiResult(const std::string& tag, const std::string& json) {
    engine::debugLog("##FB onAPI: %s, %s", tag.c_str(), json.c_str());
}

void ResultScene::onInviteFriendsWithInviteIdsResult(bool ok, const std::string& message) {
    engine::debugLog("##FB onInviteFriendsWithInviteIdsResult: %d, %s", ok ? 1 : 0, message.c_str());
}

void ResultScene::onInviteFriendsResult(bool ok, const std::string& message) {
    engine::debugLog("##FB onInviteFriendsResult: %d, %s", ok ? 1 : 0, message.c_str());
}

void ResultScene::onInvitableFriends(const std::vector<SocialFriend>& friends) {
    engine::debugLog("##FB onInvitableFriends: %zu", friends.size());
}

void ResultScene::onUserInfo(const SocialUser& user) {
    engine::debugLog("##FB onUserInfo: %s %s", user.id.c_str(), user.name.c_str());
}
