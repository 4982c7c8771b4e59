// The whole analytics vocabulary: screen names and events (category and action; the label
// is always empty and the value 1), and the one way to send each.
#pragma once

struct AnalyticsEvent {
    const char* category;
    const char* action;
};

class AnalyticsEvents {
public:
    static constexpr const char* HomeScreen = "Home Screen";
    static constexpr const char* AchievementScreen = "Achievement Screen";
    static constexpr const char* HowToPlayScreen = "HowToPlay Screen";
    static constexpr const char* HighScoreScreen = "HighScore Screen";
    static constexpr const char* PlayGameScreen = "PlayGame Screen";

    static constexpr AnalyticsEvent WatchHowToPlay{"Watch how to play", "Click"};
    static constexpr AnalyticsEvent ViewHighscore{"View Highscore", "Click"};
    // Each game scene built for a run (not the tutorial).
    static constexpr AnalyticsEvent PlayGame{"EventCategoryPlay", "EventActionClick"};
    static constexpr AnalyticsEvent FreeGem{"Free Gem", "EventActionClick"};
    static constexpr AnalyticsEvent InviteFriend{"Invite Friend", "Click"};
    static constexpr AnalyticsEvent SharePhoto{"Share Photo", "Click"};
    // Every request to show a rewarded video, with the provider's name filled in.
    static constexpr const char* WatchVideoCategoryFormat = "Watch video %s";
    static constexpr const char* WatchVideoAction = "Click";

    // Screens are logged without a dispatch: they leave with the next one.
    static void logScreen(const char* screen);
    // Logs the event with an empty label and the value 1, then dispatches.
    static void send(const AnalyticsEvent& event);
    // "Watch video %s" with `provider` ("Unity", "Vungle", "Chartboost" or "noAds").
    static void sendWatchVideo(const char* provider);
};
