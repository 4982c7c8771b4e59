// The seven operations of the gateway. A value from the query reaches the store only as the
// request readers checked it, and only as a bound parameter.
#include "Gateway.h"

#include "Log.h"
#include "Secrets.h"

#include <json/writer.h>

#include <chrono>
#include <ctime>
#include <sstream>

namespace vornel::server {
namespace {

// Turns a parsed query into one operation and its outcome into a reply. The operations that write,
// getRandom, synch and setScore, ask the rate limiter before they touch the store. Refusals come
// back as status 0 or an empty array, while an exception from the store passes through to the
// caller. The accounts build on each other: getRandom makes one, synch may tie it to a user, and
// setScore then credits that user.
Reply jsonReply(const Json::Value& value) {
    return Reply{200, "application/json", Gateway::toJson(value)};
}

} // namespace

std::int64_t nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Gateway::toJson(const Json::Value& value) {
    // One writer per thread, built on first use, so threads share no writer state and need no
    // lock. The empty indentation keeps the reply on one line.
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
    switch (operationOf(query)) {
    case Operation::GetScores:
        return getScores(query);
    case Operation::SetScore:
        return setScore(query, address);
    case Operation::ServerTime:
        return Reply{200, "text/plain", std::to_string(static_cast<long long>(std::time(nullptr)))};
    case Operation::GetRandom:
        return getRandom(address);
    case Operation::Synch:
        return synch(query, address);
    case Operation::GetAds:
        return getAds(query);
    case Operation::GetPromotions:
        return getPromotions(query);
    case Operation::Unknown:
        break;
    }
    return statusReply(0);
}

Reply Gateway::getRandom(const std::string& address) {
    if (!limiter_.allow(address, "SUser.getrandom", nowMicros())) return statusReply(0);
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

// A wrong password counts against the account from any address and locks it for a growing
// while. So that a guesser cannot lock the player out, an installation already tied to the
// account (its random name as user_random) is counted and locked on its own key: the player's
// own devices keep logging in while the account is locked for everyone else.
Reply Gateway::synch(const Query& query, const std::string& address) {
    std::int64_t now = nowMicros();
    if (!limiter_.allow(address, "SUser.synch", now)) return statusReply(0);
    auto login = readLogin(query);
    if (!login) return statusReply(0);
    const std::string& user = login->user;
    const std::string& password = login->password;

    // A random account to tie must be one of ours and free (or already this user's) before any
    // user is created, so a refused tie leaves nothing behind.
    bool wantsTie = !login->randomName.empty() && login->randomName != user;
    bool knownInstall = false;
    if (wantsTie) {
        auto random = store_.findAccount(login->randomName);
        if (!random || random->kind != AccountKind::Random) return statusReply(0);
        if (random->tiedTo && *random->tiedTo != user) return statusReply(0);
        knownInstall = random->tiedTo.has_value();
    }

    auto existing = store_.findAccount(user);
    if (existing) {
        if (existing->kind != AccountKind::User) return statusReply(0);
        std::string lockKey = knownInstall ? user + '\n' + login->randomName : user;
        if (limiter_.locked(lockKey, now)) return statusReply(0);
        if (!verifyPassword(existing->secretHash, password)) {
            limiter_.failed(lockKey, now);
            return statusReply(0);
        }
        limiter_.succeeded(lockKey);
    } else if (!store_.addAccount(user, AccountKind::User, hashPassword(password), now)) {
        // Created by a parallel request meanwhile: it must carry this password too.
        auto raced = store_.findAccount(user);
        if (!raced || raced->kind != AccountKind::User || !verifyPassword(raced->secretHash, password))
            return statusReply(0);
    }
    store_.addMembership(login->game, user);
    if (!wantsTie) return statusReply(1);
    return statusReply(store_.tie(login->randomName, user) != TieOutcome::Refused);
}

Reply Gateway::setScore(const Query& query, const std::string& address) {
    if (!limiter_.allow(address, "SHighScore.set", nowMicros())) return statusReply(0);
    auto post = readScorePost(query);
    if (!post) return statusReply(0);
    auto account = store_.findAccount(post->name);
    if (!account) return statusReply(0);
    std::string owner = post->name;
    if (account->kind == AccountKind::User) {
        if (!store_.isMember(post->game, post->name)) return statusReply(0);
    } else if (account->tiedTo) {
        owner = *account->tiedTo; // an install that missed its tie reply still scores for its user
    }
    store_.raiseBest(post->game, owner, post->score, nowMicros());
    return statusReply(1);
}

Reply Gateway::getScores(const Query& query) {
    auto table = readTablePage(query);
    // An unreadable page still gets an array, so the reply has the same shape with or without
    // rows.
    if (!table) return jsonReply(Json::Value(Json::arrayValue));
    Json::Value rows(Json::arrayValue);
    for (const auto& row : store_.top(table->game, static_cast<int>(table->limit), table->offset)) {
        Json::Value entry(Json::objectValue);
        entry["hs_username"] = row.username;
        // Sent as a string: a score of 1200 goes out as "1200".
        entry["hs_score"] = std::to_string(row.score);
        rows.append(std::move(entry));
    }
    return jsonReply(rows);
}

Reply Gateway::getAds(const Query& query) {
    // Without an ads configuration the reply is an empty list, not status 0; getPromotions does
    // the same without a catalogue.
    if (!ads_) return jsonReply(Json::Value(Json::arrayValue));
    return jsonReply(ads_->rowsFor(param(query, "app_name")));
}

Reply Gateway::getPromotions(const Query& query) {
    if (!promo_) return jsonReply(Json::Value(Json::arrayValue));
    return jsonReply(promo_->entriesFor(param(query, "game_name"), param(query, "platform")));
}

} // namespace vornel::server
