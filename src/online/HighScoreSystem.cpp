// The high-score requests over the gateway.
#include "online/HighScoreSystem.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/IntegerText.h"
#include "engine/Log.h"
#include "online/AccountSystem.h"
#include "online/GatewayClient.h"
#include "online/GatewayReplies.h"
#include "persistence/UserData.h"

namespace {

// The service answers far more rows than it is asked for only when something is wrong; the
// readers keep no more than this.
constexpr std::size_t kMaxRowsRead = 10000;

// A number outside int's range counts as no number: "12" gives 12, while "3000000000", above
// INT_MAX, gives 0. The range test has to come before the cast, which would otherwise change the
// value silently.
int tagOf(const std::string& text) {
    const std::optional<long long> value = engine::parseLeadingInteger(text);
    if (!value || *value < INT_MIN || *value > INT_MAX) return 0;
    return static_cast<int>(*value);
}

} // namespace

HighScoreSystem* HighScoreSystem::system() {
    static HighScoreSystem* instance = new HighScoreSystem();
    return instance;
}

// Sends nothing when the account name is null, so a score reached before the account exists goes
// out only if this is called again later.
void HighScoreSystem::pushHighscore() {
    const int score = UserData::getHighScore();
    const char* name = AccountSystem::system()->getAccount();
    if (name) pushHighScore(name, score);
}

// A null username is sent as an empty string, because a std::string must not be built from null.
// With no callback given, no code here learns whether the score was accepted.
void HighScoreSystem::pushHighScore(const char* username, int score) {
    const std::string url = GatewayClient::url("SHighScore.set", {{"gameID", GatewayClient::kGameId},
                                                                  {"username", username ? username : ""},
                                                                  {"time", "1366338649"},
                                                                  {"score", std::to_string(score)}});
    GatewayClient::send(url, "SHighScore.set", GatewayClient::Body::Text, nullptr);
}

void HighScoreSystem::getHighScore(int tag) {
    const std::string url = GatewayClient::url(
        "SHighScore.get", {{"gameID", GatewayClient::kGameId}, {"limit", "100"}, {"page", "1"}});
    // The tag travels as text with the request and is turned back into an int by onResponse.
    // Capturing `this` without naming an owner relies on the singleton never being released.
    GatewayClient::send(url, std::to_string(tag), GatewayClient::Body::Json,
                        [this](const GatewayReply& reply) { onResponse(reply); });
}

void HighScoreSystem::onResponse(const GatewayReply& reply) {
    if (reply.outcome == GatewayReply::Outcome::Failed) {
        onReceiveData(-1, -1, nullptr, -1);
        return;
    }
    // Only a Failed outcome reaches the listeners as status -1. A reply that is not ok() for
    // another reason, or that holds no array, is still reported with status 1, a null table and
    // count 0.
    const int tag = tagOf(reply.tag);
    if (reply.ok() && !reply.json.isArray()) engine::debugLog("SHighScore.get: the reply holds no table");
    std::vector<gateway::ScoreRow> rows;
    if (reply.ok()) rows = gateway::readScoreTable(reply.json, kMaxRowsRead);

    // `entries` owns the rows and `pointers` is the plain array the listeners receive. Each row
    // has its own heap allocation, so the pointers taken below stay valid when `entries` grows.
    // Both vectors die when this method returns, which is why listeners must copy what they keep.
    std::vector<std::unique_ptr<ScoreData>> entries;
    std::vector<ScoreData*> pointers;
    for (gateway::ScoreRow& row : rows) {
        entries.push_back(
            std::make_unique<ScoreData>(ScoreData{row.rank, std::move(row.username), row.score}));
        pointers.push_back(entries.back().get());
    }
    onReceiveData(1, tag, pointers.empty() ? nullptr : pointers.data(), static_cast<int>(pointers.size()));
}

void HighScoreSystem::onReceiveData(int status, int tag, ScoreData** entries, int count) {
    _listeners.forEach(
        [&](HighScoreListener* listener) { listener->onReceiveData(status, tag, entries, count); });
}

void HighScoreSystem::addListener(HighScoreListener* listener) {
    _listeners.add(listener);
}

void HighScoreSystem::removeListener(HighScoreListener* listener) {
    _listeners.remove(listener);
}
