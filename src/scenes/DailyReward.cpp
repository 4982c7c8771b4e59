// The gem balance, the time check against the web service and the seven-day gift dialog.
#include "scenes/DailyReward.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/IntegerText.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "online/GatewayClient.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/VideoNotifications.h"
#include "ui/BaseHomeScene.h"
#include "ui/DialogKit.h"
#include "ui/Language.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

using engine::Color3B;
using engine::Vec2;

namespace {

// Keeps the gem balance and runs the seven-day gift cycle on top of the stored settings. Creating
// the instance sends one time request; a reply at least a day past the stored time is held in
// _pendingTime until a home scene is running. Only then is the new time stored, the cycle advanced
// and the dialog built over that scene. Presses on the day buttons mark a day claimed and pay its
// gems, and closing the dialog resumes the scene if the dialog had paused it.
constexpr const char* kTimeApi = "SDailyReward.getCurrentTimeInSeconds";
constexpr int kDialogChildTag = 100;
// Lets clickRewardDaily() find the hand among a button's children and remove it.
constexpr int kHandTag = 10;
constexpr float kPressedScale = 0.95f;
constexpr float kHandFrameSeconds = 0.2f;
constexpr float kHandScale = 0.75f;
constexpr float kHandDrop = 10.0f;

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

// Day 3 gives "DAILY_TIME_KEY__GET_REWARD_DAY_3". The prefix takes 31 characters, so any int fits
// in the buffer with its sign and terminator.
std::string dayClaimedKey(int d) {
    char key[64];
    std::snprintf(key, sizeof key, DailyReward::kDayClaimedKeyFormat, d);
    return key;
}

// The stored time as written by storeTime. Anything else (a damaged file, a negative int left
// by an overflow) reads as never shown, so the next day's gift is not held back.
std::int64_t storedTime() {
    // A missing entry reads as "0", meaning the dialog was never shown; any present-day server
    // time is then more than a day later.
    const std::string text = settings()->getStringForKey(DailyReward::kTimeKey, "0");
    const std::optional<long long> value = engine::parseInteger(text);
    if (!value || *value < 0) {
        engine::debugLog("DailyReward: stored time \"%s\" unreadable, taken as 0", text.c_str());
        return 0;
    }
    return *value;
}

// Decimal text, as an int setting is written, but wide enough to go past 2038.
void storeTime(std::int64_t seconds) {
    settings()->setStringForKey(DailyReward::kTimeKey, std::to_string(seconds));
    settings()->flush();
}

// Callers add or subtract in long long, where two ints cannot overflow, and narrow here. A balance
// of 2147483647 plus 5 becomes 2147483652 and is cut back to 2147483647.
int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Anchored at its top centre and placed at the button's centre, so the tick hangs into the lower
// half of the box.
engine::Sprite* makeTick(const engine::Size& buttonSize) {
    engine::Sprite* tick = engine::Sprite::createWithSpriteFrameName("v.png");
    tick->setScale(0.5f);
    tick->setAnchorPoint(Vec2(0.5f, 1.0f));
    tick->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    return tick;
}

engine::Sprite* makeHand(const engine::Size& buttonSize) {
    engine::Sprite* hand = engine::Sprite::createWithSpriteFrameName("hand1.png");
    // Smaller and a little low, so that the day's caption along the box's top stays readable.
    hand->setScale(kHandScale);
    hand->setPosition(buttonSize.width / 2, buttonSize.height / 2 - kHandDrop);
    hand->setTag(kHandTag);
    std::vector<engine::SpriteFrame*> frames;
    // Loads hand1.png and hand2.png; at 0.2 seconds a frame the loop takes 0.4 seconds.
    // RepeatForever never ends by itself, so it runs until the hand is removed with clean-up.
    for (int i = 1; i <= 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d.%s", "hand", i, "png");
        frames.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, kHandFrameSeconds);
    hand->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    return hand;
}

} // namespace

namespace {

// A plain pointer beside the static in system(), so that systemIfMade() can look without creating
// the instance and sending a request.
DailyReward* s_made = nullptr;

} // namespace

DailyReward* DailyReward::system() {
    static DailyReward* instance = [] {
        auto* reward = new DailyReward();
        // Set before initDailySystem(), so systemIfMade() already finds the instance while that
        // runs.
        s_made = reward;
        reward->initDailySystem();
        return reward;
    }();
    return instance;
}

DailyReward* DailyReward::systemIfMade() {
    return s_made;
}

void DailyReward::initDailySystem() {
    dialogPopup = nullptr;
    _pausedScene = false;
    // A time left from an earlier request must not open a dialog after a restart of the system.
    _pendingTime.reset();
    getCurrentTime();
}

int DailyReward::getTotalGifs() {
    return settings()->getIntegerForKey(kGemsKey, 0);
}

void DailyReward::increaseTotalGifs(int n) {
    settings()->setIntegerForKey(kGemsKey, clampToInt(static_cast<long long>(getTotalGifs()) + n));
    settings()->flush();
}

// Does not check the balance: taking 5 from 3 stores -2.
void DailyReward::decreaseTotalGifs(int n) {
    settings()->setIntegerForKey(kGemsKey, clampToInt(static_cast<long long>(getTotalGifs()) - n));
    settings()->flush();
}

// The only place that knows how the time is asked for.
void DailyReward::getCurrentTime() {
    // At most one request is outstanding. Without the cancel, an older reply could still arrive
    // and clear the id of the newer request.
    if (_request != 0) engine::HttpClient::getInstance()->cancel(_request);
    // Plain text: decimal seconds. The gateway client applies the failure rule.
    _request = GatewayClient::send(
        GatewayClient::url(kTimeApi), kTimeApi, GatewayClient::Body::Text,
        [this](const GatewayReply& reply) {
            // Cleared before the reply is handled, so that a later getCurrentTime() does not
            // cancel a request that is already finished.
            _request = 0;
            onTimeReply(reply);
        },
        this);
}

// A failed request or unreadable body changes nothing in the settings, so the gift stays due for
// the next time request.
void DailyReward::onTimeReply(const GatewayReply& reply) {
    if (!reply.ok()) {
        engine::debugLog("DailyReward: time request failed: %s", reply.errors.c_str());
        return;
    }
    const std::optional<std::int64_t> now = readServerTime(reply.body);
    if (!now) {
        engine::debugLog("DailyReward: no time in the reply \"%.32s\"", reply.body.c_str());
        return;
    }
    // With 1000000 stored, a reply of 1086399 is one second short and returns, while 1086400 goes
    // on. A server time earlier than the stored one gives a negative difference and also returns.
    // Both values are non-negative, so the subtraction cannot overflow.
    if (*now - storedTime() < kDaySeconds) return;
    // Held in memory only. If the game ends before the dialog is shown, the stored time is
    // unchanged and the gift is offered again after the next start.
    _pendingTime = now;
    showWhenSceneStays();
}

void DailyReward::showWhenSceneStays() {
    engine::Director::getInstance()->runAfterNextDraw([this] { showPendingDialog(); });
}

void DailyReward::showPendingDialog() {
    // More than one callback may be queued; the first to show the dialog empties _pendingTime and
    // the rest stop here.
    if (!_pendingTime) return;
    // The cast also yields null when no scene is running. Either way the check is queued again for
    // after the next draw, frame by frame, until a home scene is there.
    if (!dynamic_cast<BaseHomeScene*>(engine::Director::getInstance()->getRunningScene())) {
        showWhenSceneStays();
        return;
    }
    storeTime(*_pendingTime);
    _pendingTime.reset();
    showGiftDialog();
}

// Stored day 0 becomes 1 and 3 becomes 4. At 7 the day stays 7 while a gift is unclaimed, so
// missed days can still be collected; once all seven are claimed the flags are cleared and the
// cycle restarts at 1. The clamp brings a damaged value such as 12 back to 7 first.
int DailyReward::advanceCurrentDay() {
    int current = std::clamp(settings()->getIntegerForKey(kCurrentDayKey, 0), 0, kDays);
    if (current < kDays) {
        ++current;
    } else {
        bool allClaimed = true;
        for (int d = 1; d <= kDays; ++d) allClaimed = allClaimed && isUserGetRewardByDay(d);
        if (allClaimed) {
            resetDailyReward();
            current = 1;
        }
    }
    settings()->setIntegerForKey(kCurrentDayKey, current);
    settings()->flush();
    return current;
}

// Each call moves the cycle on by a day, so it must not be used merely to reopen the dialog. The
// scene test comes before advanceCurrentDay(), so without a scene the day is not used up.
void DailyReward::showGiftDialog() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) {
        engine::debugLog("DailyReward: no scene to show the gift dialog over");
        return;
    }
    const int current = advanceCurrentDay();
    // A scene that was paused already (by a dialog of its own) stays paused after ours.
    _pausedScene = !director->getScheduler()->isTargetPaused(scene);
    if (_pausedScene) scene->pause();

    const std::string language = engine::Application::getCurrentLanguageCode();
    auto text = [&language](const char* english, const char* vietnamese) {
        return getTextMuliLanguage(english, vietnamese, language);
    };
    PopupTopLayer* popup = PopupTopLayer::create(DialogKit::kBackdrop);
    popup->setPosition(Vec2::ZERO);
    DialogKit::nameDialog(popup, "gift");
    scene->addChild(popup, DialogKit::kGiftDialogZ);
    dialogPopup = popup;

    engine::Sprite* dialog = DialogKit::addPanel(popup, "gift dialog.png", director->getWinSize());
    dialog->setTag(kDialogChildTag);
    const engine::Size s = dialog->getContentSize();
    DialogKit::addLabel(dialog, text("Login everyday to get Reward", "Đăng nhập mỗi ngày để nhận Quà"),
                        {DialogKit::kTextFont, 30, DialogKit::kCaptionGrey}, {0.5f, 0.0f},
                        {s.width / 2 + 60, 20}, {s.width - 320, 0});
    engine::Label* balance = DialogKit::addLabel(dialog, std::to_string(getTotalGifs()) + " gem",
                                                 {DialogKit::kTextFont, 25, Color3B::BLACK}, {1.0f, 1.0f},
                                                 {s.width - 100, s.height - 30});
    // Hidden, though still handed to the day buttons, whose click handler ignores it.
    balance->setVisible(false);
    engine::Label* title =
        DialogKit::addLabel(dialog, "Daily Gift", {DialogKit::kTitleFont, 50, DialogKit::kGiftBrown},
                            {0.5f, 0.5f}, {80, s.height / 2}, {s.height - 40, 0});
    title->setRotation(-90);

    std::vector<engine::MenuItem*> items;
    // One menu takes the seven day buttons and the close button, which is why both makers return
    // items instead of adding them to the panel.
    for (int d = 1; d <= kDays; ++d) items.push_back(makeDayButton(d, current, s, balance, language));
    items.push_back(makeCloseButton(s, text("Close", "Đóng")));
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(Vec2::ZERO);
    dialog->addChild(menu, DialogKit::kPanelMenuZ);
    DialogKit::dropIn(dialog, director->getWinSize());
}

MenuItemSpriteScale* DailyReward::makeDayButton(int d, int current, engine::Size s, engine::Label* balance,
                                                const std::string& language) {
    const int i = d - 1;
    const bool left = d % 2 == 1;
    MenuItemSpriteScale* button = MenuItemSpriteScale::create(
        left ? "daily_item_left.png" : "daily_item_right.png", kPressedScale,
        [this, balance](engine::Ref* sender) { clickRewardDaily(sender, balance); });
    // The tag carries the day to clickRewardDaily(), which reads it back from the pressed button.
    button->setTag(d);
    // Days 1 to 5 form the upper row, 6 and 7 the lower. On a panel 980 wide f is 140: day 1 sits
    // at x 280 and day 5 at 784, in steps of 126, then day 6 at 460 and day 7 at 586.
    const float f = s.width / kDays;
    if (d <= 5)
        button->setPosition(static_cast<float>(2 * f + 0.9 * f * i), s.height / 2 + 80);
    else
        button->setPosition(static_cast<float>(s.width / 2 - 30 + 0.9 * f * (i - 5)), s.height / 2 - 50);
    const engine::Size item = button->getContentSize();

    engine::Sprite* gem = engine::Sprite::createWithSpriteFrameName("gem.png");
    gem->setPosition(item.width / 2, item.height / 2);
    button->addChild(gem);
    DialogKit::addLabel(button, std::to_string(getRewardByDay(d)), {DialogKit::kTextFont, 25, Color3B::BLACK},
                        {1.0f, 0.0f}, {item.width, 20});
    // Inside the box, along its top: below it would sit across the box's border.
    DialogKit::addLabel(button, getTextMuliLanguage("day ", "ngày ", language) + std::to_string(d),
                        {DialogKit::kTextFont, 18, DialogKit::kDayGrey}, {0.0f, 1.0f},
                        {left ? 10.0f : 14.0f, item.height - 6}, {item.width - 24, 0});

    // The claimed test comes first, since a claimed day is normally also within the current one.
    // With current 3 and only day 1 claimed, day 1 shows a tick, days 2 and 3 a hand and can be
    // pressed, and days 4 to 7 are disabled.
    if (isUserGetRewardByDay(d)) {
        button->addChild(makeTick(item));
        button->setEnabled(false);
    } else if (d <= current) {
        button->addChild(makeHand(item));
    } else {
        button->setEnabled(false);
    }
    return button;
}

MenuItemSpriteScale* DailyReward::makeCloseButton(engine::Size s, const std::string& caption) {
    MenuItemSpriteScale* close = MenuItemSpriteScale::create(
        "daily_close.png", kPressedScale, [this](engine::Ref* sender) { closeGiftDialog(sender); });
    const engine::Size size = close->getContentSize();
    // Written along the tall button: the box is the button turned a quarter.
    engine::Label* label =
        DialogKit::addLabel(close, caption, {DialogKit::kTextFont, 40, DialogKit::kGiftBrown}, {0.5f, 0.5f},
                            {size.width / 2, size.height / 2}, {size.height * 0.8f, size.width * 0.8f});
    label->setRotation(-90);
    close->setPosition(s.width - 80, s.height / 2);
    return close;
}

// Turns the pressed box into its claimed look, the same tick and disabled state that
// makeDayButton() gives a day claimed earlier. Disabling it keeps a second press from paying
// again.
void DailyReward::clickRewardDaily(engine::Ref* sender, engine::Label* /*label*/) {
    auto* button = dynamic_cast<engine::MenuItem*>(sender);
    if (!button) return;
    button->removeChildByTag(kHandTag, true);
    const int d = button->getTag();
    button->addChild(makeTick(button->getContentSize()));
    button->setEnabled(false);
    // The claim is flushed before the gems are added, so a stop between the two cannot lead to the
    // day being paid twice.
    settings()->setBoolForKey(dayClaimedKey(d).c_str(), true);
    settings()->flush();
    // The seventh day only completes the cycle: it pays nothing.
    if (d != kDays) {
        increaseTotalGifs(getRewardByDay(d));
        // Posted after the balance is stored, so observers that read getTotalGifs() see the new
        // sum.
        engine::NotificationCenter::getInstance()->postNotification(EVENT_REWARD_DAILY_UPDATE_GEM,
                                                                    engine::Bool::create(true));
    }
}

void DailyReward::closeGiftDialog(engine::Ref* /*sender*/) {
    // A repeated close finds null and does nothing, so the achievement below advances once per
    // dialog.
    if (!dialogPopup) return;
    // The parent has to be read before the popup is removed, as it is the scene to resume.
    engine::Node* scene = dialogPopup->getParent();
    if (_pausedScene && scene) scene->resume();
    _pausedScene = false;
    // With clean-up, so the hands' endless animations end with the dialog.
    dialogPopup->removeFromParentAndCleanup(true);
    dialogPopup = nullptr;
    ButtonPlatformSupport::increamentAchiement(1, 1);
}

// Leaves the gem balance and the stored time alone; only the cycle starts over.
// advanceCurrentDay() then writes day 1 over the 0.
void DailyReward::resetDailyReward() {
    settings()->setIntegerForKey(kCurrentDayKey, 0);
    for (int d = 1; d <= kDays; ++d) settings()->setBoolForKey(dayClaimedKey(d).c_str(), false);
    settings()->flush();
}

bool DailyReward::isUserGetRewardByDay(int d) {
    return settings()->getBoolForKey(dayClaimedKey(d).c_str(), false);
}

// The reward grows with the day: day 1 is 1 gem, day 4 is 4. The same number labels the box, so
// caption and payment share one source.
int DailyReward::getRewardByDay(int d) {
    return d;
}
