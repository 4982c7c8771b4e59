// Reading a request's target. Every value from the query is checked here before the gateway
// hands it to the store.
#include "Request.h"

#include "Validation.h"

#include <cctype>

namespace vornel::server {
namespace {

// Turns the raw text of a request target into checked values. parseQuery() splits and decodes the
// query, param() picks one value by key, and operationOf() and the read functions build on that;
// the latter return nothing when a required value fails its check. loggedTarget() works from the
// raw target instead and decides how much of it may appear in the log.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A malformed escape is kept as written, so "%zz" and a trailing "%4" stay unchanged, while
// "%4A+b" becomes "J b".
std::string decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips both digits, so the output is not decoded a second time: "%2541" gives "%41".
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Whether the target, decoded and in any case, names a password or the login operation.
bool mentionsALogin(std::string_view target) {
    // Decoding first also finds a spelling such as "p%61ssword".
    std::string text = decodeComponent(target);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("password") != std::string::npos || text.find("suser.synch") != std::string::npos;
}

} // namespace

Query parseQuery(std::string_view raw) {
    Query query;
    while (!raw.empty()) {
        std::size_t end = raw.find('&');
        std::string_view pair = raw.substr(0, end);
        raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
        // Passes over the empty piece in "a=1&&b=2".
        if (pair.empty()) continue;
        // The first equals sign splits, so "a=b=c" gives a the value "b=c". Decoding comes after
        // the split, so an escaped "&" or "=" stays part of the value.
        std::size_t equals = pair.find('=');
        std::string_view key = pair.substr(0, equals);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        query.emplace(decodeComponent(key), decodeComponent(value));
    }
    return query;
}

Query queryOfTarget(std::string_view target) {
    auto mark = target.find('?');
    return mark == std::string_view::npos ? Query() : parseQuery(target.substr(mark + 1));
}

const std::string& param(const Query& query, const char* key) {
    // Static, so the reference returned for a missing key stays valid. A reference to a found
    // value points into the query and lasts only as long as that does.
    static const std::string kEmpty;
    auto found = query.lower_bound(key); // the first of repeated keys
    // lower_bound may stop at the next larger key, so the key itself must be compared.
    return found == query.end() || found->first != key ? kEmpty : found->second;
}

Operation operationOf(const Query& query) {
    const std::string& api = param(query, "api");
    // Names match exactly, including case; a missing api is an empty text and ends as Unknown.
    if (api == "SHighScore.get") return Operation::GetScores;
    if (api == "SHighScore.set") return Operation::SetScore;
    if (api == "SDailyReward.getCurrentTimeInSeconds") return Operation::ServerTime;
    if (api == "SUser.getrandom") return Operation::GetRandom;
    if (api == "SUser.synch") return Operation::Synch;
    if (api == "SAds.get") return Operation::GetAds;
    if (api == "SQuangCao.get") return Operation::GetPromotions;
    return Operation::Unknown;
}

std::optional<ScorePost> readScorePost(const Query& query) {
    const std::string& game = param(query, "gameID");
    const std::string& name = param(query, "username");
    auto score = parseScore(param(query, "score"));
    if (!isValidName(game) || !isValidName(name) || !score) return std::nullopt;
    return ScorePost{game, name, *score};
}

std::optional<Login> readLogin(const Query& query) {
    Login login{param(query, "user_random"), param(query, "username"), param(query, "password"),
                param(query, "gameID")};
    if (!isValidName(login.user) || !isValidPassword(login.password) || !isValidName(login.game))
        return std::nullopt;
    // This one is optional: empty is accepted, but a value that is given must be valid.
    if (!login.randomName.empty() && !isValidName(login.randomName)) return std::nullopt;
    return login;
}

std::optional<TablePage> readTablePage(const Query& query) {
    const std::string& game = param(query, "gameID");
    if (!isValidName(game)) return std::nullopt;
    auto limit = parseClamped(param(query, "limit"), 1, 100, 100);
    auto page = parseClamped(param(query, "page"), 1, 1000000, 1);
    // Pages count from 1: page 3 with a limit of 20 starts at offset 40.
    return TablePage{game, limit, (page - 1) * limit};
}

std::string loggedTarget(std::string_view path, std::string_view target) {
    Query query = queryOfTarget(target);
    bool login = false;
    auto [first, last] = query.equal_range("api");
    // Looks at every api value, not just the first that operationOf() uses, so a login in a
    // repeated key is noticed too.
    for (auto it = first; it != last; ++it) login = login || it->second == "SUser.synch";
    std::string shown;
    // Tested first, because the other branches print the path.
    if (mentionsALogin(path)) {
        // Not a query the gateway reads (an escaped "?", say), but a secret all the same, and
        // in the path.
        shown = "(a target with a password left out)";
    } else if (login) {
        // Prints a fixed query in place of the real one, so no login value reaches the log.
        shown = std::string(path) + "?api=SUser.synch";
    } else if (query.count("password") || mentionsALogin(target)) {
        shown = std::string(path) + "?(query with a password left out)";
    } else {
        shown = target.size() > 200 ? std::string(target.substr(0, 200)) + "..." : std::string(target);
    }
    // Runs on whichever text was chosen; a line break in it would otherwise split one log entry in
    // two.
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return shown;
}

} // namespace vornel::server
