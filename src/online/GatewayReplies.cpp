// The reply readers. jsoncpp throws on a keyed read of a non-object, an indexed read of a
// non-array and on conversions of the wrong type, so every read below checks the type first.
#include "online/GatewayReplies.h"

#include <climits>
#include <cstdint>
#include <memory>

#include <json/reader.h>

namespace gateway {

namespace {

// Parses reply bodies into JSON and turns each kind of reply into plain values. parseJson bounds
// the nesting with this limit; the read functions then fetch members through member, stringMember
// and stringOr, which check types before converting, so a missing or mistyped member becomes a
// fallback. Replies about an account must first pass isSuccess, while the tables must be arrays
// and otherwise give an empty list. The text checks are plain byte tests, some of them helped by
// isValidUtf8, and no function here keeps state between calls.
constexpr int kMaxDepth = 64; // deeper nesting is no reply of ours

// The member of an object, or null for a missing key and for a value that is no object.
const Json::Value* member(const Json::Value& object, std::string_view key) {
    if (!object.isObject()) return nullptr;
    return object.find(key.data(), key.data() + key.size());
}

// The member as text when it is a string, else nothing.
std::optional<std::string> stringMember(const Json::Value& object, const char* key) {
    const Json::Value* member = gateway::member(object, key);
    if (!member || !member->isString()) return std::nullopt;
    return member->asString();
}

std::string stringOr(const Json::Value& object, const char* key, const char* fallback) {
    return stringMember(object, key).value_or(fallback);
}

bool isHex(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

} // namespace

bool parseJson(std::string_view body, Json::Value& out, std::string& errors) {
    Json::CharReaderBuilder builder;
    // Without this the parser would stop after the first value and accept a body such as
    // {"status":1}x.
    builder["failIfExtra"] = true;
    builder["stackLimit"] = kMaxDepth;
    builder["allowSpecialFloats"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    out = Json::Value();
    try {
        if (reader->parse(body.data(), body.data() + body.size(), &out, &errors)) return true;
    } catch (const std::exception& e) { // the nesting limit is reported by throwing
        errors = e.what();
    }
    // A failed parse can leave a partly built value behind; the caller gets null instead.
    out = Json::Value();
    if (errors.empty()) errors = "not JSON";
    return false;
}

bool isSuccess(const Json::Value& reply) {
    const Json::Value* status = member(reply, "status");
    // isIntegral refuses true and 1.5 but accepts a whole real such as 1.0. isInt64 comes before
    // asInt64, which throws on a number too large for it.
    return status && status->isIntegral() && status->isInt64() && status->asInt64() == 1;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        std::uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A character cut off by the end of the text fails here, before the loop below would read
        // past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses a character written in more bytes than it needs, a value above the Unicode range
        // and the surrogates. C0 80 decodes to 0, below the 0x80 that two bytes require; ED A0 80
        // decodes to 0xD800.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

bool isSafeName(std::string_view text, std::size_t maxBytes) {
    if (text.empty() || text.size() > maxBytes || !isValidUtf8(text)) return false;
    // The store reads a value of spaces alone back as empty.
    if (text.find_first_not_of(' ') == std::string_view::npos) return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, as isValidUtf8 has already accepted them as parts of whole
        // characters.
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::string cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte left out, and it exists because the text is longer than
    // maxBytes. For 61 C3 A9 cut at 2, text[2] is a continuation byte, so end moves to 1, the
    // start of that character, and only 61 is kept.
    std::size_t end = maxBytes;
    // Back off the continuation bytes of the character that the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

int leadingDigits(std::string_view text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // cannot overflow long long however many digits follow. "12ab" gives 12 and "-5" gives 0.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::optional<RandomAccount> readRandomAccount(const Json::Value& reply) {
    if (!isSuccess(reply)) return std::nullopt;
    RandomAccount account;
    account.name = stringOr(reply, "user_name", "");
    account.token = stringOr(reply, "user_token", "");
    if (!isSafeName(account.name)) return std::nullopt;
    // A missing token is accepted as empty; only a non-empty one has to pass, with a higher limit
    // than the name's.
    if (!account.token.empty() && !isSafeName(account.token, 256)) return std::nullopt;
    return account;
}

bool readSyncReply(const Json::Value& reply) {
    return isSuccess(reply);
}

std::vector<ScoreRow> readScoreTable(const Json::Value& reply, std::size_t maxRows) {
    std::vector<ScoreRow> rows;
    if (!reply.isArray()) return rows;
    const Json::ArrayIndex count = reply.size();
    for (Json::ArrayIndex i = 0; i < count && rows.size() < maxRows; ++i) {
        const Json::Value& element = reply[i];
        ScoreRow row;
        // The rank is the position in the array. A malformed element still gets a row, so the
        // ranks after it do not shift.
        row.rank = static_cast<int>(i) + 1;
        row.username = stringOr(element, "hs_username", "");
        if (const Json::Value* score = member(element, "hs_score")) {
            if (score->isString()) {
                row.score = leadingDigits(score->asString());
            } else if (score->isIntegral()) {
                // A number where the service sends digits: taken as its value, within 0 ... INT_MAX.
                if (score->isInt64()) {
                    const long long v = score->asInt64();
                    row.score = v < 0 ? 0 : v > INT_MAX ? INT_MAX : static_cast<int>(v);
                } else {
                    // isIntegral has already ruled out anything below the 64-bit range, so what is
                    // left is too large.
                    row.score = INT_MAX;
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<AdsNetworkValues> readAdsConfig(const Json::Value& reply) {
    std::vector<AdsNetworkValues> elements;
    if (!reply.isArray()) return elements;
    for (Json::ArrayIndex i = 0; i < reply.size(); ++i) {
        const Json::Value& element = reply[i];
        AdsNetworkValues values;
        for (std::size_t k = 0; k < kAdsNetworkKeys.size(); ++k) {
            const char* key = kAdsNetworkKeys[k];
            // "campaign" has to stay last in kAdsNetworkKeys, as it is known here by its position:
            // k is 8 out of 0 ... 8.
            const bool isCampaign = k + 1 == kAdsNetworkKeys.size();
            const Json::Value* value = member(element, key);
            // An element that is no object also lands here for every key, giving eight empty
            // values and "1".
            if (!value) {
                values[k] = isCampaign ? "1" : "";
            } else if (value->isString()) {
                values[k] = value->asString();
            } else if (value->isBool()) {
                values[k] = value->asBool() ? "true" : "false";
            } else {
                values[k] = "";
            }
        }
        elements.push_back(std::move(values));
    }
    return elements;
}

std::vector<PromoEntry> readPromoCatalogue(const Json::Value& reply, std::vector<std::string>* rejected) {
    std::vector<PromoEntry> entries;
    if (!reply.isArray()) return entries;
    for (Json::ArrayIndex i = 0; i < reply.size(); ++i) {
        const Json::Value& element = reply[i];
        PromoEntry entry;
        entry.img = stringOr(element, "img", "");
        entry.link = stringOr(element, "link_qc", "");
        entry.des = stringOr(element, "des", "");
        entry.md5 = stringOr(element, "md5", "");
        const bool md5Ok = entry.md5.size() == 32 && isHex(entry.md5);
        if (!isPictureName(entry.img) || !md5Ok || !isValidUtf8(entry.link) || !isValidUtf8(entry.des)) {
            if (rejected) rejected->push_back(entry.img);
            continue;
        }
        // Lower case gives equal checksums one spelling, so they can be compared as text.
        for (char& c : entry.md5) c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool isPictureName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    auto allowed = [](char c, bool first) {
        // No slash is allowed and no leading dot, so the name cannot carry a path: "../a.png"
        // fails at its first character.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || (!first && c == '.');
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!allowed(name[i], i == 0)) return false;
    }
    auto endsWith = [&](std::string_view suffix) {
        return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    if (!endsWith(".png") && !endsWith(".jpg")) return false;
    for (std::string_view own : {"UserData.g9d", "saveQC.plist", "UserDefault.xml"}) {
        if (name == own) return false;
    }
    return true;
}

bool isOpenableLink(std::string_view link) {
    auto startsWith = [&](std::string_view prefix) {
        if (link.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = link[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWith("market://") && !startsWith("https://")) return false;
    for (char c : link) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return isValidUtf8(link);
}

} // namespace gateway
