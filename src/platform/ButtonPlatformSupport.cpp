// Game-service and store facade: each operation is one host call or a short list of them.
#include "platform/ButtonPlatformSupport.h"

#include "engine/Log.h"
#include "platform/Achievements.h"
#include "platform/HostScreens.h"
#include "platform/JavaHostCalls.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformSettings.h"

// Carries out the menus' store, achievement, leaderboard and score actions by calling the Java
// host. Actions that open a screen then go on to the installed HostScreens, so a platform whose
// host draws nothing can still show one. Links, scores and achievement identifiers go to the Java
// host alone.
void ButtonPlatformSupport::showStore() {
    jniCallDownloadButton();
    PlatformServices::hostScreens().showPage(HostScreens::Page::Store, "");
}

void ButtonPlatformSupport::showItuneApp(const char* link) {
    jniCallPromoteClick(link);
}

void ButtonPlatformSupport::showAchiment() {
    jniCallAchiementButton();
    PlatformServices::hostScreens().showAchievements();
}

void ButtonPlatformSupport::showLeatherBoard() {
    jniCallLeatherBoardButton();
    PlatformServices::hostScreens().showLeaderboard();
}

void ButtonPlatformSupport::submitScore(long score) {
    // The score must fit an int, because the host call takes one and widens it to 64 bits itself.
    jniCallSubmitScore(static_cast<int>(score));
}

void ButtonPlatformSupport::unlockAchiement(int index) {
    if (index < 0 || index >= static_cast<int>(PlatformSettings::unlockAchievements.size())) {
        engine::debugLog("no achievement %d to unlock", index);
        return;
    }
    // A null entry passes the range check and ends here quietly, with neither a call nor a log
    // line.
    if (const char* id = PlatformSettings::unlockAchievements[static_cast<std::size_t>(index)]) {
        jniCallUnlockAchiement(id);
    }
}

void ButtonPlatformSupport::increamentAchiement(int kind, int step) {
    (void)step; // both callers pass 1; the host applies its own step
    if (kind == Achievement::kRunsPlayed) {
        for (const char* id : PlatformSettings::incrementAchievementsKind0) jniCallIncreamentAchiement(id);
    } else if (kind == Achievement::kDailyGifts) {
        for (const char* id : PlatformSettings::incrementAchievementsKind1) jniCallIncreamentAchiement(id);
    }
}
