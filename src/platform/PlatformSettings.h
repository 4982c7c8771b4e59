// Settings of the build that belong to the host's projects: the game service's achievement
// identifiers (opaque to us) and the social network's page and addresses.
#pragma once

#include <array>

struct PlatformSettings {
    // Indexed by the game's achievement number; entry 19 holds no identifier (null).
    static const std::array<const char*, 20> unlockAchievements;
    // Advanced one host step each: kind 0 at the start of every run, kind 1 when the daily
    // gift dialog closes. In this order.
    static const std::array<const char*, 3> incrementAchievementsKind0;
    static const std::array<const char*, 2> incrementAchievementsKind1;

    static constexpr const char* socialPageId = "KadrinVornel";
    static constexpr const char* shareLink = "https://kadrin-vornel.example/plinkard2";
    static constexpr const char* sharePicture = "https://kadrin-vornel.example/plinkard2/share.png";
    static constexpr const char* inviteAppLink = "https://kadrin-vornel.example/plinkard2/applink";
    static constexpr const char* invitePreviewPicture = "https://kadrin-vornel.example/plinkard2/invite.png";

    // The game's web service: scheme, host and port, no trailing path. The stored setting of
    // this key, when present, overrides the build's default (the desktop's local server).
    static constexpr const char* webServiceAddressKey = "web_service_address";
    static constexpr const char* webServiceAddress = "http://127.0.0.1:8080";
};
