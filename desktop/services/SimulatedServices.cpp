// The simulated web service and host.
#include "services/SimulatedServices.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/HostEvents.h"
#include "platform/VideoNotifications.h"

namespace {

// The gateway call a URL names: its "api" parameter.
std::string apiOf(const std::string& url) {
    const auto at = url.find("api=");
    if (at == std::string::npos) return "";
    const auto end = url.find('&', at);
    return url.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
}

// Delays of a reply, in frames: a tenth of a second to two seconds.
constexpr unsigned long long kDelayMin = 6;
constexpr unsigned long long kDelayMax = 120;

} // namespace

SimulatedServices::SimulatedServices(uint64_t seed, bool instant)
    : _seed(seed), _random(seed * 0xD1B54A32D192ED03ull + 0x8BB84B93962EACC9ull), _instant(instant) {}

SimulatedServices::~SimulatedServices() {
    if (!_installed) return;
    engine::HttpClient::setStandIn(nullptr);
    setHostStandIn(nullptr);
}

void SimulatedServices::install() {
    engine::HttpClient::setStandIn(
        [this](const std::string& url, const std::string&) { return answer(url); });
    setHostStandIn(this);
    _installed = true;
}

uint64_t SimulatedServices::next() {
    // splitmix64, as the bot's own: the same numbers everywhere.
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

SimulatedServices::Choice SimulatedServices::choose() {
    if (_instant) return {Reply::Normal, 0};
    const unsigned long long delay = kDelayMin + next() % (kDelayMax - kDelayMin + 1);
    // Mostly an answer; now and then each of the ways a service fails a player offline or unlucky.
    switch (next() % 10) {
    case 0:
        return {Reply::Refused, 1};
    case 1:
        return {Reply::ServerError, delay};
    case 2:
        return {Reply::Garbage, delay};
    case 3:
        return {Reply::Silent, 0};
    default:
        return {Reply::Normal, delay};
    }
}

std::string SimulatedServices::normalBody(const std::string& api, uint64_t seed) {
    if (api == "SDailyReward.getCurrentTimeInSeconds") return std::to_string(engine::Clock::nowSeconds());
    if (api == "SUser.getrandom")
        return "{\"status\": 1, \"user_name\": \"bot" + std::to_string(seed) + "\", \"user_token\": \"t" +
               std::to_string(seed) + "\"}";
    if (api == "SUser.synch" || api == "SHighScore.set") return "{\"status\": 1}";
    if (api == "SHighScore.get" || api == "SAds.get" || api == "SQuangCao.get") return "[]";
    return "{\"status\": 0}";
}

engine::HttpStandInReply SimulatedServices::answer(const std::string& url) {
    const Choice choice = choose();
    engine::HttpStandInReply reply;
    reply.delayFrames = choice.delayFrames;
    switch (choice.reply) {
    case Reply::Refused:
        reply.error = "Couldn't connect to server";
        break;
    case Reply::ServerError:
        reply.responseCode = 500;
        reply.body = "<html><body>500 Internal Server Error</body></html>";
        break;
    case Reply::Garbage:
        reply.responseCode = 200;
        reply.body = "\x01{not json";
        break;
    case Reply::Silent:
        reply.never = true;
        break;
    case Reply::Normal:
        reply.responseCode = 200;
        reply.body = normalBody(apiOf(url), _seed);
        break;
    }
    return reply;
}

bool SimulatedServices::isVideoAdsExist() {
    // A video is ready three times in four; the gallery's screens show none ready (its offer shot
    // opens the offer itself), as a host without videos would.
    return !_instant && next() % 4 != 0;
}

int SimulatedServices::videoCampaign() {
    return 1;
}

void SimulatedServices::showVideoAds() {
    // Watched to the end seven times in eight, then closed; both when the video's 3 s are over.
    const bool watched = _instant || next() % 8 != 0;
    engine::debugLog("simulated host: a video of %llu frames (%s)", kVideoFrames,
                     watched ? "watched" : "skipped");
    postHostEventAfter(kVideoFrames, {"video", EVENT_REWARD_WATCH_VIDEO, watched ? "1" : "0"});
    postHostEventAfter(kVideoFrames, {"video", EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, "1"});
}

void SimulatedServices::showLoginDialog() {
    // As the desktop host without a login set up: the dialog is cancelled.
    postHostEventAfter(kLoginFrames, {"login", "0", "", ""});
}
