// The application's state for replays.
#include "app/AppState.h"

#include <cstdio>

#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "engine/Scene.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "gameplay/RunStateHash.h"
#include "scenes/DailyReward.h"
#include "scenes/ResultScene.h"
#include "ui/BaseHomeScene.h"

namespace {

// Turns what the application shows into one line of text and hashes that text, so two states
// compare equal when their lines do. describeAppState() finds the scene by dynamic_cast, then
// appends the open dialogs, the tutorial step and the run's hash where they apply. Changing any
// word here changes the fingerprints as well.
const char* sceneName(engine::Scene* running) {
    if (!running) return "none";
    if (dynamic_cast<LoadingScene*>(running)) return "splash";
    if (dynamic_cast<HomeScene*>(running)) return "home";
    if (dynamic_cast<HowToPlayScene*>(running)) return "tutorial";
    if (dynamic_cast<GameSence*>(running)) return "run";
    if (dynamic_cast<ResultScene*>(running)) return "result";
    return "other";
}

// Values without a case of their own count as a plain pause.
const char* offerName(GameSence::Offer offer) {
    switch (offer) {
    case GameSence::Offer::Video:
        return "offer-video";
    case GameSence::Offer::Invite:
        return "offer-invite";
    case GameSence::Offer::Gems:
        return "offer-gems";
    default:
        return "pause";
    }
}

} // namespace

std::string describeAppState(engine::Scene* running) {
    std::string text = std::string("scene=") + sceneName(running);
    std::string dialog;
    // Several dialogs can be open at once and are joined in the order of the checks below, as in
    // "gift+popup".
    auto add = [&dialog](const char* name) { dialog += (dialog.empty() ? "" : "+") + std::string(name); };
    if (const DailyReward* gift = DailyReward::systemIfMade(); gift && gift->dialogPopup) add("gift");
    if (auto* base = dynamic_cast<BaseHomeScene*>(running); base && base->popupLayer) add("popup");
    auto* run = dynamic_cast<GameSence*>(running);
    if (run && run->dialogLayer) add(offerName(run->openOffer));
    text += " dialog=" + (dialog.empty() ? std::string("none") : dialog);
    if (auto* tutorial = dynamic_cast<HowToPlayScene*>(running))
        text += " step=" + std::to_string(tutorial->step);
    if (run) {
        // Sixteen hex digits, zero-padded, and the terminating zero.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hashRunState(*run)));
        text += std::string(" run=") + hash;
    }
    return text;
}

uint64_t hashAppState(engine::Scene* running) {
    // FNV-1a over the description.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : describeAppState(running)) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, which
        // would flip the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}
