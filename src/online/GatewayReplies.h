// Reading the web service's replies: the body parsed into JSON, and each reply's values taken
// out with their types checked first, so that no shape of reply can throw out of the reader.
// Pure functions of the body, shared by the clients and the fuzz targets.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <json/value.h>

namespace gateway {

// Parses a whole body; false (with the parser's messages in `errors`) for anything that is not
// one JSON value, trailing bytes included. Nesting is bounded.
bool parseJson(std::string_view body, Json::Value& out, std::string& errors);

// "status" counts as success only as the integer 1 ("1", true and 1.5 do not).
bool isSuccess(const Json::Value& reply);

// Text safe to keep in the store and show: valid UTF-8, no control characters, not only spaces,
// 1 ... maxBytes.
bool isSafeName(std::string_view text, std::size_t maxBytes = 64);
bool isValidUtf8(std::string_view text);

// The longest prefix of at most maxBytes that ends on a whole UTF-8 character.
std::string cutUtf8(std::string_view text, std::size_t maxBytes);

// Leading decimal digits as an int, saturating at INT_MAX; 0 when there are none.
int leadingDigits(std::string_view text);

// SUser.getrandom: the account when the status is 1 and "user_name" is a safe name.
struct RandomAccount {
    std::string name;
    std::string token;
};
std::optional<RandomAccount> readRandomAccount(const Json::Value& reply);

// SUser.synch: whether the tie succeeded.
bool readSyncReply(const Json::Value& reply);

// SHighScore.get: one row per element of an array (anything else gives none), ranked 1, 2, ...
// in array order. A missing or mistyped "hs_username" reads "", "hs_score" 0.
struct ScoreRow {
    int rank = 0;
    std::string username;
    int score = 0;
};
std::vector<ScoreRow> readScoreTable(const Json::Value& reply, std::size_t maxRows = 100000);

// SAds.get: the nine values of each element of the array, in hand-over order, with their keys.
inline constexpr std::array<const char*, 9> kAdsNetworkKeys = {
    "startapp_devID",       "startapp_appID", "admob_bannerID",
    "admob_interstitialID", "vserv_bannerID", "vserv_interstitialID",
    "smaato_pubID",         "smaato_adspace", "campaign"};
using AdsNetworkValues = std::array<std::string, kAdsNetworkKeys.size()>;
// Strings as they are, booleans as "true" or "false", anything else empty ("campaign": "1").
std::vector<AdsNetworkValues> readAdsConfig(const Json::Value& reply);

// SQuangCao.get: the entries whose "img" is an acceptable picture name (see isPictureName).
struct PromoEntry {
    std::string img;
    std::string link;
    std::string des;
    std::string md5;
};
std::vector<PromoEntry> readPromoCatalogue(const Json::Value& reply,
                                           std::vector<std::string>* rejected = nullptr);

// A picture name the server may give: [A-Za-z0-9_-][A-Za-z0-9._-]{0,63} ending ".png" or ".jpg",
// and none of the game's own files.
bool isPictureName(std::string_view name);

// Only links the host may open: market:// and https://.
bool isOpenableLink(std::string_view link);

} // namespace gateway
