// The seven operations of the gateway. Every value from the query is checked here before it
// reaches the store, and reaches it only as a bound parameter.
#include "Gateway.h"

#include "Log.h"
#include "Secrets.h"
#include "Validation.h"

#include <json/writer.h>

#include <chrono>
#include <ctime>
#include <sstream>

namespace vornel::server {
namespace {

const std::string& param(const Query& query, const char* key) {
    static const std::string kEmpty;
    auto found = query.lower_bound(key); // the first of repeated keys
    return found == query.end() || found->first != key ? kEmpty : found->second;
}

Reply jsonReply(const Json::Value& value) {
    return Reply{200, "application/json", Gateway::toJson(value)};
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

Query parseQuery(std::string_view raw) {
    Query query;
    while (!raw.empty()) {
        std::size_t end = raw.find('&');
        std::string_view pair = raw.substr(0, end);
        raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
        if (pair.empty()) continue;
        std::size_t equals = pair.find('=');
        std::string_view key = pair.substr(0, equals);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        query.emplace(decodeComponent(key), decodeComponent(value));
    }
    return query;
}

std::int64_t nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Gateway::toJson(const Json::Value& value) {
    thread_local std::unique_ptr<Json::StreamWriter> writer = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
    }();
    std::ostringstream out;
    writer->write(value, &out);
    return out.str();
}

Reply Gateway::statusReply(int status) {
    return Reply{200, "application/json", status ? "{\"status\":1}" : "{\"status\":0}"};
}

Reply Gateway::handle(const Query& query, const std::string& address) {
    const std::string& api = param(query, "api");
    if (api == "SHighScore.get") return getScores(query);
    if (api == "SHighScore.set") return setScore(query, address);
    if (api == "SDailyReward.getCurrentTimeInSeconds")
        return Reply{200, "text/plain", std::to_string(static_cast<long long>(std::time(nullptr)))};
    if (api == "SUser.getrandom") return getRandom(address);
    if (api == "SUser.synch") return synch(query, address);
    if (api == "SAds.get") return getAds(query);
    if (api == "SQuangCao.get") return getPromotions(query);
    return statusReply(0);
}

Reply Gateway::getRandom(const std::string& address) {
    if (!limiter_.allow(address, "SUser.getrandom")) return statusReply(0);
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::string name = randomAccountName();
        std::string token = randomToken();
        if (store_.addAccount(name, AccountKind::Random, hashToken(token), nowMicros())) {
            Json::Value reply(Json::objectValue);
            reply["status"] = 1;
            reply["user_name"] = name;
            reply["user_token"] = token;
            return jsonReply(reply);
        }
    }
    logLine(LogLevel::Error, "SUser.getrandom: no free name after 5 draws");
    return statusReply(0);
}

Reply Gateway::synch(const Query& query, const std::string& address) {
    if (!limiter_.allow(address, "SUser.synch")) return statusReply(0);
    const std::string& randomName = param(query, "user_random");
    const std::string& user = param(query, "username");
    const std::string& password = param(query, "password");
    const std::string& game = param(query, "gameID");
    if (!isValidName(user) || !isValidPassword(password) || !isValidName(game)) return statusReply(0);
    if (!randomName.empty() && !isValidName(randomName)) return statusReply(0);

    // A random account to tie must be one of ours and free (or already this user's) before any
    // user is created, so a refused tie leaves nothing behind.
    bool wantsTie = !randomName.empty() && randomName != user;
    if (wantsTie) {
        auto random = store_.findAccount(randomName);
        if (!random || random->kind != AccountKind::Random) return statusReply(0);
        if (random->tiedTo && *random->tiedTo != user) return statusReply(0);
    }

    auto existing = store_.findAccount(user);
    if (existing) {
        if (existing->kind != AccountKind::User || !verifyPassword(existing->secretHash, password))
            return statusReply(0);
    } else if (!store_.addAccount(user, AccountKind::User, hashPassword(password), nowMicros())) {
        // Created by a parallel request meanwhile: it must carry this password too.
        auto raced = store_.findAccount(user);
        if (!raced || raced->kind != AccountKind::User || !verifyPassword(raced->secretHash, password))
            return statusReply(0);
    }
    store_.addMembership(game, user);
    if (!wantsTie) return statusReply(1);
    return statusReply(store_.tie(randomName, user) != TieOutcome::Refused);
}

Reply Gateway::setScore(const Query& query, const std::string& address) {
    if (!limiter_.allow(address, "SHighScore.set")) return statusReply(0);
    const std::string& game = param(query, "gameID");
    const std::string& name = param(query, "username");
    auto score = parseScore(param(query, "score"));
    if (!isValidName(game) || !isValidName(name) || !score) return statusReply(0);
    auto account = store_.findAccount(name);
    if (!account) return statusReply(0);
    std::string owner = name;
    if (account->kind == AccountKind::User) {
        if (!store_.isMember(game, name)) return statusReply(0);
    } else if (account->tiedTo) {
        owner = *account->tiedTo; // an install that missed its tie reply still scores for its user
    }
    store_.raiseBest(game, owner, *score, nowMicros());
    return statusReply(1);
}

Reply Gateway::getScores(const Query& query) {
    const std::string& game = param(query, "gameID");
    if (!isValidName(game)) return jsonReply(Json::Value(Json::arrayValue));
    auto limit = parseClamped(param(query, "limit"), 1, 100, 100);
    auto page = parseClamped(param(query, "page"), 1, 1000000, 1);
    Json::Value rows(Json::arrayValue);
    for (const auto& row : store_.top(game, static_cast<int>(limit), (page - 1) * limit)) {
        Json::Value entry(Json::objectValue);
        entry["hs_username"] = row.username;
        entry["hs_score"] = std::to_string(row.score);
        rows.append(std::move(entry));
    }
    return jsonReply(rows);
}

Reply Gateway::getAds(const Query& query) {
    if (!ads_) return jsonReply(Json::Value(Json::arrayValue));
    return jsonReply(ads_->rowsFor(param(query, "app_name")));
}

Reply Gateway::getPromotions(const Query& query) {
    if (!promo_) return jsonReply(Json::Value(Json::arrayValue));
    return jsonReply(promo_->entriesFor(param(query, "game_name"), param(query, "platform")));
}

} // namespace vornel::server
