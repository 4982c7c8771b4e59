// The gem balance and the daily gift. Both live in the engine's stored settings, flushed on
// every write. Once per process the web service is asked for its time; when a full day has
// passed since the gift dialog was last shown, the dialog of the seven-day cycle opens over
// the running scene and the player claims each day's gems there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/HttpClient.h"
#include "engine/Ref.h"
#include "engine/Types.h"

struct GatewayReply;

namespace engine {
class Label;
}
class MenuItemSpriteScale;
class PopupTopLayer;

class DailyReward : public engine::Ref {
public:
    static constexpr const char* kGemsKey = "DAILY_GIFT_HAVE_KEY";
    static constexpr const char* kTimeKey = "DAILY_TIME_KEY";
    static constexpr const char* kCurrentDayKey = "DAILY_TIME_KEY_CURRENT_GIFT_GET";
    // Formatted with the day, 1 … 7.
    static constexpr const char* kDayClaimedKeyFormat = "DAILY_TIME_KEY__GET_REWARD_DAY_%d";
    static constexpr int kDays = 7;
    static constexpr std::int64_t kDaySeconds = 86400;
    // Server times past this (February 2106, the end of unsigned 32-bit seconds) come from a
    // broken clock or a garbled body; storing one would hold the gift back for ever.
    static constexpr std::int64_t kLatestServerTime = 4294967295LL;

    // The one instance; the first call runs initDailySystem(), which starts the time check.
    static DailyReward* system();
    // The instance when system() has made it, else null: looking does not ask for the time.
    static DailyReward* systemIfMade();

    // Forgets any dialog and asks the web service for its time.
    void initDailySystem();

    int getTotalGifs();
    // No bound below: callers check the balance before they spend. The sum saturates at the
    // ends of int rather than wrapping.
    void increaseTotalGifs(int n);
    void decreaseTotalGifs(int n);

    // Sends the time request, "SDailyReward.getCurrentTimeInSeconds" on the gateway.
    void getCurrentTime();
    // A reply of a later time by at least a day shows the dialog, as soon as a scene that
    // stays is running.
    void onTimeReply(const GatewayReply& reply);
    // Advances the cycle by one day and opens the dialog over the running scene.
    void showGiftDialog();
    // `sender` is the pressed day button; `label` is not used.
    void clickRewardDaily(engine::Ref* sender, engine::Label* label);
    void closeGiftDialog(engine::Ref* sender);
    // Current day 0, every day unclaimed.
    void resetDailyReward();
    bool isUserGetRewardByDay(int d);
    int getRewardByDay(int d);

    // The body's leading decimal digits (after blanks and an optional sign, as atoi reads
    // them) as seconds; empty when there are none, or the value is negative or past
    // kLatestServerTime.
    static std::optional<std::int64_t> readServerTime(const std::string& body);

    // The backdrop of the open gift dialog, a child of the scene it covers; null when closed.
    PopupTopLayer* dialogPopup = nullptr;

private:
    DailyReward() = default;
    // Waits for the end of a frame, when every scene change asked for has happened, and shows
    // the dialog there unless the running scene is the loading scene, which always gives way.
    void showWhenSceneStays();
    // The day the dialog offers, stored; a cycle whose seven days were all claimed starts again.
    int advanceCurrentDay();
    // Day d's box on the panel of size s: the gem, the amount, the caption and its state.
    MenuItemSpriteScale* makeDayButton(int d, int current, engine::Size s, engine::Label* balance,
                                       const std::string& language);
    MenuItemSpriteScale* makeCloseButton(engine::Size s, const std::string& caption);
    void showPendingDialog();

    std::optional<std::int64_t> _pendingTime; // server time of a dialog not shown yet
    bool _pausedScene = false;                // the open dialog paused the scene beneath it
    engine::HttpClient::RequestId _request = 0;
};
