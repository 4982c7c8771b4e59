// The world outside a headless run, on game time: a web service and a host whose answers and
// delays are chosen from a seed, so that the bot, the soak, the balance report and the gallery
// play one run for one seed whatever answers on the network and however fast the machine is.
// Their answers enter as outside events like the real ones, so a recording keeps them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/HttpClient.h"
#include "platform/JavaHostCalls.h"

class SimulatedServices : public HostStandIn {
public:
    // Frames at 60 Hz: the desktop host's video of 3 s.
    static constexpr unsigned long long kVideoFrames = 180;
    static constexpr unsigned long long kLoginFrames = 30;
    static constexpr unsigned long long kSocialFrames = 30;

    // What the service does with a request.
    enum class Reply { Normal, Refused, ServerError, Garbage, Silent };
    struct Choice {
        Reply reply;
        unsigned long long delayFrames;
    };

    // `instant`: every reply comes at the next drain and every request is answered normally, and
    // no video is ready (the gallery's screens, which show the service's answers).
    explicit SimulatedServices(uint64_t seed, bool instant = false);
    // Puts the network and the host back.
    ~SimulatedServices() override;
    SimulatedServices(const SimulatedServices&) = delete;
    SimulatedServices& operator=(const SimulatedServices&) = delete;

    // Answers the web service's calls and the host's answered calls from now on.
    void install();

    // The reply to one request: chosen from the seed, one after another.
    engine::HttpStandInReply answer(const std::string& url);
    // The service's normal body for a gateway call (its "api" parameter).
    static std::string normalBody(const std::string& api, uint64_t seed);

    bool isVideoAdsExist() override;
    int videoCampaign() override;
    void showVideoAds() override;
    void showLoginDialog() override;

private:
    Choice choose();
    uint64_t next();

    uint64_t _seed;
    uint64_t _random;
    bool _instant;
    bool _installed = false;
};
