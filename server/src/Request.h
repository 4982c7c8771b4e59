// What the server reads from a request's target: the decoded query, the operation it names and
// each operation's checked parameters, and the form of the target the access log may show. Pure
// functions of the text, so that they can be exercised without a listener or a store.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vornel::server {

using Query = std::multimap<std::string, std::string>; // percent-decoded

// Splits "a=1&b=x+y%21" into decoded pairs; "+" is a space, a broken "%" escape stays as it is.
// No part decodes to more bytes than it was given.
Query parseQuery(std::string_view raw);
// The query of "/path?query"; none without a "?".
Query queryOfTarget(std::string_view target);
// The value of the first of repeated keys; empty when the key is absent.
const std::string& param(const Query& query, const char* key);

enum class Operation { GetScores, SetScore, ServerTime, GetRandom, Synch, GetAds, GetPromotions, Unknown };
// The "api" value, the first one when it is repeated.
Operation operationOf(const Query& query);

// SHighScore.set: a valid game and name and a score of 0 … kMaxScore; nothing when refused.
struct ScorePost {
    std::string game, name;
    std::int64_t score = 0;
};
std::optional<ScorePost> readScorePost(const Query& query);

// SUser.synch: a valid user, password and game; an install's random name, when given, valid too.
struct Login {
    std::string randomName, user, password, game;
};
std::optional<Login> readLogin(const Query& query);

// SHighScore.get: a valid game; the page size 1 … 100 (100 when absent) and the offset of the
// page (pages 1 … 1,000,000, the first when absent). Nothing when the game is not valid.
struct TablePage {
    std::string game;
    std::int64_t limit = 100;
    std::int64_t offset = 0;
};
std::optional<TablePage> readTablePage(const Query& query);

// The target as the access log shows it: the query of a login, or of any request that carries a
// password, is left out (whatever the path, a mistyped one included), and so is the path when it
// names one (decoded, in any case); a long target is cut at 200 bytes; control characters become
// "?". `path` is the decoded path before the "?".
std::string loggedTarget(std::string_view path, std::string_view target);

} // namespace vornel::server
