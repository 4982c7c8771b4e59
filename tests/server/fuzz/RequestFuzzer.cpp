// Fuzz target for what vornel-server reads from outside. An input starting with "--" is a
// command line, its arguments separated by NULs; one starting with a method ("GET ", "HEAD ",
// "POST ") the bytes a connection sends, read as a request head; any other input is a request's
// target ("/api/gateway.php?api=…"). The head reader must frame a request the same whatever
// follows it, and let through only what the server answers. Besides not crashing, what is read must keep the
// promises the rest of the server relies on: decoding never grows a value, a decoded query encodes and reads
// back the same, every value an operation accepts passes its rule again, a name is accepted
// exactly when it is short, valid UTF-8 (as iconv decodes it) and free of control characters,
// the page's escaping leaves no markup, and no query with a password reaches the log.
#include <iconv.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "Gateway.h"
#include "HttpHead.h"
#include "LeaderboardPage.h"
#include "Options.h"
#include "Request.h"
#include "Validation.h"

using namespace vornel::server;

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

std::string encodeAll(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

// One round of "%XX" decoding, as a reader of the log would do it.
std::string percentDecoded(const std::string& text) {
    auto hex = [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The code points of `text`, or false when glibc's decoder refuses it as UTF-8.
bool decodeUtf8(const std::string& text, std::u32string& out) {
    static iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    out.assign(text.size(), U'\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = reinterpret_cast<char*>(out.data());
    std::size_t toLeft = out.size() * sizeof(char32_t);
    if (iconv(decoder, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return false;
    out.resize(out.size() - toLeft / sizeof(char32_t));
    return true;
}

bool expectedValidName(const std::string& text) {
    if (text.empty() || text.size() > kMaxNameBytes) return false;
    if (text.find_first_not_of(' ') == std::string::npos) return false;
    std::u32string points;
    if (!decodeUtf8(text, points)) return false;
    for (char32_t cp : points) {
        if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == 0x2028 || cp == 0x2029) return false;
    }
    return true;
}

std::string unescapeHtml(const std::string& text) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (std::string_view(text).substr(i).starts_with(entity)) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
            check(replaced); // a bare "&" would start an entity of the reader's choosing
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

void checkValue(const std::string& value) {
    check(isValidName(value) == expectedValidName(value));
    if (isValidName(value)) {
        // A name goes out in the gateway's JSON replies and must come back whole.
        Json::Value reply(Json::objectValue);
        reply["hs_username"] = value;
        const std::string json = Gateway::toJson(reply);
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value back;
        std::string errors;
        check(reader->parse(json.data(), json.data() + json.size(), &back, &errors));
        check(back["hs_username"].asString() == value);
    }
    const std::string html = escapeHtml(value);
    check(html.find_first_of("<>\"'") == std::string::npos);
    check(unescapeHtml(html) == value);
    if (isValidPictureName(value)) {
        check(value.size() <= 64 && value.front() != '.');
        check(value.find_first_of("/\\") == std::string::npos);
        check(value.ends_with(".png") || value.ends_with(".jpg"));
    }
    if (auto score = parseScore(value)) {
        check(*score >= 0 && *score <= kMaxScore);
        check(value.find_first_not_of("0123456789") == std::string::npos);
        check(std::to_string(*score) ==
              value.substr(std::min(value.find_first_not_of('0'), value.size() - 1)));
    }
}

void checkRequest(std::string_view target) {
    const auto mark = target.find('?');
    const std::string_view raw =
        mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    const Query query = queryOfTarget(target);
    check(query == parseQuery(raw));

    std::size_t decoded = 0;
    std::string encoded;
    for (const auto& [key, value] : query) {
        decoded += key.size() + value.size();
        if (!encoded.empty()) encoded += '&';
        encoded += encodeAll(key) + '=' + encodeAll(value);
        checkValue(key);
        checkValue(value);
    }
    check(decoded <= raw.size());
    check(parseQuery(encoded) == query);

    // Only the first "api" counts, or a second one could pick another operation's checks.
    Query firstApi;
    if (query.count("api")) firstApi.emplace("api", param(query, "api"));
    check(operationOf(query) == operationOf(firstApi));
    if (auto post = readScorePost(query)) {
        check(isValidName(post->game) && isValidName(post->name));
        check(post->game == param(query, "gameID") && post->name == param(query, "username"));
        check(parseScore(param(query, "score")) == post->score);
    }
    if (auto login = readLogin(query)) {
        check(isValidName(login->user) && isValidName(login->game) && isValidPassword(login->password));
        check(login->password.size() <= kMaxPasswordBytes);
        check(login->randomName.empty() || isValidName(login->randomName));
    }
    const auto table = readTablePage(query);
    check(table.has_value() == isValidName(param(query, "gameID")));
    if (table) {
        check(table->limit >= 1 && table->limit <= 100);
        check(table->offset >= 0 && table->offset % table->limit == 0 &&
              table->offset / table->limit < 1000000);
        const std::string& limit = param(query, "limit");
        if (!limit.empty() && limit.size() <= 18 &&
            limit.find_first_not_of("0123456789") == std::string::npos) {
            const std::int64_t given = std::stoll(limit);
            check(table->limit == (given < 1 ? 1 : given > 100 ? 100 : given));
        }
    }

    const std::string_view path = target.substr(0, mark);
    const std::string logged = loggedTarget(path, target);
    for (char c : logged) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    check(logged.size() <= std::max<std::size_t>(203, path.size() + 40));
    bool login = false;
    auto [first, last] = query.equal_range("api");
    for (auto it = first; it != last; ++it) login = login || it->second == "SUser.synch";
    if (login || query.count("password")) {
        const std::string_view rest = std::string_view(logged).substr(std::min(path.size(), logged.size()));
        check(rest == "?api=SUser.synch" || rest == "?(query with a password left out)" ||
              logged == "(a target with a password left out)");
    }
    // Whatever the target, what is logged names no password and no login beyond the fixed texts.
    std::string plain = percentDecoded(logged);
    for (char& c : plain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* fixed :
         {"(a target with a password left out)", "?(query with a password left out)", "?api=suser.synch"})
        if (auto at = plain.rfind(fixed); at != std::string::npos && at + std::strlen(fixed) == plain.size())
            plain.resize(at);
    check(plain.find("password") == std::string::npos && plain.find("suser.synch") == std::string::npos);
}

void checkHead(std::string_view bytes) {
    HeadReading head = readHead(bytes);
    switch (head.state) {
    case HeadReading::State::Incomplete:
        check(bytes.size() < kMaxHeadBytes);
        return;
    case HeadReading::State::Refused:
        check(head.status == 400 || head.status == 405 || head.status == 431 || head.status == 505);
        return;
    case HeadReading::State::Complete:
        break;
    }
    const HttpRequest& request = head.request;
    check(head.consumed > 0 && head.consumed <= bytes.size() && head.consumed <= kMaxHeadBytes);
    check(request.method == "GET" || request.method == "HEAD");
    check(request.target.starts_with('/') && request.path.size() <= request.target.size());
    for (const auto& [name, value] : request.headers) {
        check(name != "transfer-encoding");
        if (name == "content-length") check(value.find_first_not_of('0') == std::string::npos);
    }
    // The same head with nothing after it, or with anything else after it, reads the same.
    HeadReading alone = readHead(bytes.substr(0, head.consumed));
    check(alone.state == HeadReading::State::Complete && alone.consumed == head.consumed);
    check(alone.request.target == request.target && alone.request.headers == request.headers);
}

void checkCommandLine(std::string_view input) {
    std::vector<std::string> args{"vornel-server"};
    for (std::size_t from = 0; from <= input.size();) {
        std::size_t end = std::min(input.find('\0', from), input.size());
        args.emplace_back(input.substr(from, end - from));
        from = end + 1;
    }
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string error;
    const auto options = parseOptions(static_cast<int>(args.size()), argv.data(), error);
    if (!options) return;
    check(error.empty());
    check(options->port >= 0 && options->port <= 65535 && !options->host.empty());
    check(options->threads >= 1 && options->threads <= 4096);
    check(options->connections >= 0 && options->connections <= 1024);
    check(options->rateLimit >= 0 && options->rateLimit <= 1000000);
    check(options->tlsCert.empty() == options->tlsKey.empty());
    check(options->store.starts_with("sqlite:") || options->store.starts_with("postgresql://") ||
          options->store.starts_with("postgres://"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with("--")) {
        checkCommandLine(input);
    } else if (input.starts_with("GET ") || input.starts_with("HEAD ") || input.starts_with("POST ")) {
        checkHead(input);
    } else {
        checkRequest(input);
    }
    return 0;
}
