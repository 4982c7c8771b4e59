// Fuzz target for one reply reader of the web service, chosen when it is built
// (VORNEL_REPLY = account, sync, table, config, promo or time). The input is the reply's body.
// Any body must read without throwing or crashing, and what is read must keep the promises the
// clients rely on; an account name must also survive the store, and a server time must be the
// one the body states.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/GatewayReplies.h"
#include "online/Md5.h"
#include "persistence/DataEncrypt.h"
#include "scenes/DailyReward.h"

#define VORNEL_REPLY_account 1
#define VORNEL_REPLY_sync 2
#define VORNEL_REPLY_table 3
#define VORNEL_REPLY_config 4
#define VORNEL_REPLY_promo 5
#define VORNEL_REPLY_time 6
#define VORNEL_SELECT(kind) VORNEL_REPLY_##kind
#define VORNEL_KIND(kind) VORNEL_SELECT(kind)

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

bool isLowerHex(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
#if VORNEL_KIND(VORNEL_REPLY) == VORNEL_REPLY_time
    // A plain-text reply: the time is what strtoll reads from it, when that is 0 … the latest
    // time believed. Digits past a NUL are text strtoll never sees, and neither does the reader.
    const std::string text(body);
    const auto seconds = DailyReward::readServerTime(text);
    char* end = nullptr;
    errno = 0;
    const long long stated = std::strtoll(text.c_str(), &end, 10);
    const bool believed =
        end != text.c_str() && errno == 0 && stated >= 0 && stated <= DailyReward::kLatestServerTime;
    check(seconds.has_value() == believed);
    if (seconds) check(*seconds == stated);
#else
    Json::Value reply;
    std::string errors;
    const bool parsed = gateway::parseJson(body, reply, errors);
    check(parsed || (reply.isNull() && !errors.empty()));

#if VORNEL_KIND(VORNEL_REPLY) == VORNEL_REPLY_account
    if (const auto account = gateway::readRandomAccount(reply)) {
        check(gateway::isSuccess(reply));
        check(gateway::isSafeName(account->name));
        check(account->token.empty() || gateway::isSafeName(account->token, 256));
        // What is stored must read back whole: a name that broke the store's XML would lose it.
        DataEncrypt store;
        store.createNewData();
        store.setStringForKey("account", account->name);
        store.setStringForKey("token", account->token);
        const std::string plain = store.plainText();
        DataEncrypt reread;
        const std::string text = plain.substr(0, plain.find('\0'));
        check(reread.getDocument() == nullptr);
        reread.createNewData();
        check(reread.getDocument()->Parse(text.c_str()) == tinyxml2::XML_SUCCESS);
        check(reread.getStringForKey("account", "") == account->name);
        check(reread.getStringForKey("token", "") == account->token);
    }
#elif VORNEL_KIND(VORNEL_REPLY) == VORNEL_REPLY_sync
    check(gateway::readSyncReply(reply) ==
          (reply.isObject() && reply.isMember("status") && reply["status"].isIntegral() &&
           reply["status"].isInt64() && reply["status"].asInt64() == 1));
#elif VORNEL_KIND(VORNEL_REPLY) == VORNEL_REPLY_table
    const auto rows = gateway::readScoreTable(reply, 100);
    check(rows.size() <= 100);
    check(reply.isArray() || rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        check(rows[i].rank == static_cast<int>(i) + 1);
        check(rows[i].score >= 0);
        const std::string shown = gateway::cutUtf8(rows[i].username, 20);
        check(shown.size() <= 20 && rows[i].username.compare(0, shown.size(), shown) == 0);
        if (gateway::isValidUtf8(rows[i].username)) check(gateway::isValidUtf8(shown));
    }
#elif VORNEL_KIND(VORNEL_REPLY) == VORNEL_REPLY_config
    const auto elements = gateway::readAdsConfig(reply);
    check(elements.size() == (reply.isArray() ? reply.size() : 0u));
#elif VORNEL_KIND(VORNEL_REPLY) == VORNEL_REPLY_promo
    for (const gateway::PromoEntry& entry : gateway::readPromoCatalogue(reply)) {
        check(gateway::isPictureName(entry.img));
        check(entry.img.find('/') == std::string::npos && entry.img.find("..") != 0);
        check(entry.md5.size() == 32 && isLowerHex(entry.md5));
        gateway::isOpenableLink(entry.link);
    }
    check(md5Hex(body).size() == 32);
#else
#error "VORNEL_REPLY names no reply reader"
#endif
#endif
    return 0;
}
