// Replays every wire-contract fixture (server/contract/*.json) against the real server, on SQLite
// and on PostgreSQL. The fixtures are shared with the client's tests; their format is described in
// server/contract/README.md.
#include "ServerProcess.h"
#include "ServerStores.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <ctime>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace vornel::servertest {
namespace {

// Turns each JSON fixture into a test that starts a server on a chosen store, sends the fixture's
// queries in order and compares each reply with the expected one. A Replay holds the variables of
// one run: it fills them into queries and expectations, and captures values from replies for later
// steps. The steps therefore depend on their order and must share one Replay. Names are sorted
// because a directory is listed in no fixed order.
std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(VORNEL_CONTRACT_DIR)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Json::Value readFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(VORNEL_CONTRACT_DIR) / (name + ".json"));
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str());
}

class Replay {
public:
    // Each replay draws its own game and user names, so fixtures run against the same store do not
    // meet each other's data.
    Replay() {
        vars_["game"] = "g" + uniqueTag(8);
        vars_["user"] = "u" + uniqueTag(6);
        vars_["user2"] = "v" + uniqueTag(6);
    }

    // With encode set, only the filled-in values are percent-encoded; the text around them is
    // copied as it stands, so a query keeps its "&" and "=". A placeholder with no variable stays
    // in the text.
    std::string substitute(const std::string& text, bool encode) const {
        static const std::regex kVar(R"(\{\{([a-z0-9]+)\}\})");
        std::string out;
        auto begin = std::sregex_iterator(text.begin(), text.end(), kVar);
        std::size_t last = 0;
        for (auto it = begin; it != std::sregex_iterator(); ++it) {
            // Copies the text between the last placeholder and this one. In "a={{user}}&b" the
            // match is at 2 with length 8, so "a=" is copied, last becomes 10, and "&b" follows
            // after the loop.
            out += text.substr(last, static_cast<std::size_t>(it->position()) - last);
            auto found = vars_.find((*it)[1]);
            std::string value = found == vars_.end() ? it->str() : found->second;
            out += encode ? percentEncode(value) : value;
            last = static_cast<std::size_t>(it->position() + it->length());
        }
        return out + text.substr(last);
    }

    // Empty when `actual` matches `expected`; else what differs, with its path in the reply.
    std::string match(const Json::Value& expected, const Json::Value& actual, const std::string& path) {
        // An expected string may be a pattern, so strings are compared apart from the other types.
        if (expected.isString()) return matchString(expected.asString(), actual, path);
        if (expected.isObject()) {
            if (!actual.isObject()) return path + ": expected an object";
            // Member names come back sorted, so key order does not matter, but a missing key and
            // an extra one both fail.
            if (expected.getMemberNames() != actual.getMemberNames()) return path + ": keys differ";
            for (const auto& key : expected.getMemberNames()) {
                // Stops at the first difference and extends the path on the way down, as in
                // "reply.list[0].name".
                if (auto why = match(expected[key], actual[key], path + "." + key); !why.empty()) return why;
            }
            return "";
        }
        if (expected.isArray()) {
            if (!actual.isArray()) return path + ": expected an array";
            if (expected.size() != actual.size())
                return path + ": expected " + std::to_string(expected.size()) + " elements, got " +
                       std::to_string(actual.size());
            for (Json::ArrayIndex i = 0; i < expected.size(); ++i) {
                if (auto why = match(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
                    !why.empty())
                    return why;
            }
            return "";
        }
        return expected == actual ? "" : path + ": expected " + expected.toStyledString();
    }

    std::string matchString(const std::string& pattern, const Json::Value& actual, const std::string& path) {
        if (!actual.isString()) return path + ": expected a string";
        std::string text = actual.asString();
        // The special patterns are tested before substitution, because "{{token}}" looks like a
        // variable and would otherwise be compared as literal text.
        if (pattern == "{{string}}") return "";
        if (pattern == "{{token}}")
            return std::regex_match(text, std::regex("[0-9a-f]{64}")) ? "" : path + ": not a 64-digit token";
        if (pattern == "{{now}}") {
            // Checked before the conversion, since std::stoll throws when it finds no digits and
            // would accept trailing text.
            if (!std::regex_match(text, std::regex("[0-9]+"))) return path + ": not decimal digits";
            long long seconds = std::stoll(text);
            // Allows for the clock moving on during the test: 119 seconds either way passes, 120
            // does not.
            return std::llabs(seconds - static_cast<long long>(std::time(nullptr))) < 120
                       ? ""
                       : path + ": not now";
        }
        if (pattern.starts_with("{{capture:")) {
            // Removes the 10 characters of "{{capture:" and the closing two: "{{capture:id}}" has
            // 14, which leaves "id".
            std::string name = pattern.substr(10, pattern.size() - 12);
            if (text.empty() || text.size() > 32 || !std::regex_match(text, std::regex("[\\x21-\\x7e]+")))
                return path + ": not a short ASCII name";
            // Replaces any earlier value of that name. Later steps can use it only if the name
            // consists of lower-case letters and digits, as substitute() looks for nothing else.
            vars_[name] = text;
            return "";
        }
        std::string expected = substitute(pattern, false);
        return expected == text ? "" : path + ": expected \"" + expected + "\", got \"" + text + "\"";
    }

private:
    std::map<std::string, std::string> vars_;
};

class Contract : public testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(Contract, RepliesAsTheFixtureSays) {
    auto [storeName, fixture] = GetParam();
    auto dir = freshTempDir("contract");
    // Declared before the server, so it is destroyed after it, and the directory is removed last,
    // also when an assertion or a skip leaves the test early.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};
    StoreChoice store = storeName == "sqlite" ? sqliteStore(dir) : postgresStore();
    if (!store.skipReason.empty()) GTEST_SKIP() << store.skipReason;
    std::filesystem::path operatorDir = std::filesystem::path(VORNEL_CONTRACT_DIR) / "operator";
    ServerProcess server(store.argument, {"--ads", (operatorDir / "ads.json").string(), "--promo",
                                          (operatorDir / "promo").string(), "--rate-limit", "0"});
    ASSERT_TRUE(server.started()) << server.firstLine() << server.errors();

    Json::Value steps = readFixture(fixture)["steps"];
    // A fixture without steps would run no checks and pass, so it is refused.
    ASSERT_TRUE(steps.isArray() && steps.size() > 0) << fixture << " has no steps";
    Replay replay;
    for (Json::ArrayIndex i = 0; i < steps.size(); ++i) {
        std::string query = replay.substitute(steps[i]["query"].asString(), true);
        SCOPED_TRACE(fixture + " step " + std::to_string(i + 1) + ": " + query);
        int status = 0;
        std::string body = server.gateway(query, &status);
        // A wrong status ends the test, as later steps may need values captured from this reply. A
        // mismatch in the body is only recorded and the replay goes on.
        ASSERT_EQ(status, 200) << body;
        // "text" compares the raw body as one string; otherwise the body is parsed and compared
        // with "reply".
        if (steps[i].isMember("text")) {
            EXPECT_EQ(replay.match(steps[i]["text"], Json::Value(body), "body"), "");
        } else {
            EXPECT_EQ(replay.match(steps[i]["reply"], parseJson(body), "reply"), "") << "body: " << body;
        }
    }
}

// Pairs both stores with every fixture. The names are read while tests are registered, so the
// fixture directory must exist by then, and file names may hold only letters, digits and
// underscores to be valid in a test name.
INSTANTIATE_TEST_SUITE_P(Fixtures, Contract,
                         testing::Combine(testing::Values("sqlite", "postgresql"),
                                          testing::ValuesIn(fixtureNames())),
                         [](const auto& p) { return std::get<0>(p.param) + "_" + std::get<1>(p.param); });

} // namespace
} // namespace vornel::servertest
