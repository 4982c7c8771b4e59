// The reply readers: every value read only as its type allows, and the names and links the
// game accepts from the service.
#include <gmock/gmock.h>

#include <climits>
#include <string>

#include "online/GatewayClient.h"
#include "online/GatewayReplies.h"
#include "online/Md5.h"

namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;

// Parses a body that must be valid JSON. A failure is recorded against the calling test, which
// still goes on, since a helper that returns a value cannot use ASSERT.
Json::Value json(const std::string& text) {
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(gateway::parseJson(text, value, errors)) << text << ": " << errors;
    return value;
}

TEST(GatewayReplies, StatusIsSuccessOnlyAsTheInteger1) {
    // The number's value decides, not its spelling: 1.0 is whole and passes, 1.5 does not, and
    // 1e300 lies far outside int. Text and booleans are not converted. The last three bodies are
    // not objects, so the reader has to check the type before it looks up a key.
    const struct {
        const char* body;
        bool success;
    } cases[] = {
        {R"({"status":1})", true},
        {R"({"status":1.0})", true},
        {R"({"status":"1"})", false},
        {R"({"status":true})", false},
        {R"({"status":1.5})", false},
        {R"({"status":0})", false},
        {R"({"status":2})", false},
        {R"({"status":null})", false},
        {R"({"status":{}})", false},
        {R"({"status":1e300})", false},
        {R"({})", false},
        {R"([{"status":1}])", false},
        {R"(1)", false},
        {R"("status")", false},
    };
    for (const auto& c : cases) EXPECT_EQ(gateway::isSuccess(json(c.body)), c.success) << c.body;
}

TEST(GatewayReplies, ParseRefusesAnythingButOneJsonValue) {
    // The 100000 open brackets go past JsonCpp's nesting limit, where its reader throws; parseJson
    // has to turn that into an ordinary refusal with an error text.
    for (std::string body : {std::string("garbage"), std::string("[1,2] trailing"), std::string("{\"a\":"),
                             std::string(""), std::string(100000, '[')}) {
        Json::Value value;
        std::string errors;
        EXPECT_FALSE(gateway::parseJson(body, value, errors)) << body.substr(0, 20);
        EXPECT_FALSE(errors.empty());
        // A body that breaks off halfway, such as {"a":, must not leave a partly filled value
        // behind.
        EXPECT_TRUE(value.isNull());
    }
}

TEST(GatewayReplies, RandomAccountNeedsStatus1AndASafeName) {
    EXPECT_THAT(gateway::readRandomAccount(json(R"({"status":1,"user_name":"rnd_7","user_token":"t0k"})")),
                ::testing::Optional(FieldsAre("rnd_7", "t0k")));
    // The token is optional and reads as empty when missing, but one that is present and holds a
    // line break refuses the whole account, as the list below shows.
    EXPECT_THAT(gateway::readRandomAccount(json(R"({"status":1,"user_name":"rnd_7"})")),
                ::testing::Optional(FieldsAre("rnd_7", "")));
    const std::string refused[] = {
        R"({"status":"1","user_name":"a","user_token":"t"})",
        R"({"status":true,"user_name":"a","user_token":"t"})",
        R"({"status":1})",
        R"({"status":1,"user_name":""})",
        R"({"status":1,"user_name":7})",
        R"({"status":1,"user_name":"  "})", // the store would read it back empty
        R"({"status":1,"user_name":{"x":1}})",
        R"({"status":1,"user_name":"a\u0001b"})",
        std::string(R"({"status":1,"user_name":"a)") + "\xC3(" + R"("})", // ill-formed UTF-8
        R"({"status":1,"user_name":"a","user_token":"line\nbreak"})",
        R"({"status":1,"user_name":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})", // 65 bytes
    };
    for (const std::string& body : refused)
        EXPECT_EQ(gateway::readRandomAccount(json(body)), std::nullopt) << body;
}

TEST(GatewayReplies, TableRowsAreRankedInArrayOrderWithTypedDefaults) {
    EXPECT_THAT(gateway::readScoreTable(json(R"([{"hs_username":"a"},{"hs_score":"7"}])")),
                ElementsAre(FieldsAre(1, "a", 0), FieldsAre(2, "", 7)));
    // Rank is the array position plus one, and rows that are not objects (5 and []) keep their
    // places as blank rows 6 and 7, so later ranks do not shift. Text gives its leading digits, 12
    // from "12abc", and saturates; negative scores, as text or number, become 0.
    EXPECT_THAT(gateway::readScoreTable(json(R"([
        {"hs_username":"b","hs_score":"12abc"}, {"hs_username":3,"hs_score":"99999999999"},
        {"hs_score":"-4"}, {"hs_score":42}, {"hs_score":{}}, 5, [], {"hs_score":-9}, {"hs_score":true}])")),
                ElementsAre(FieldsAre(1, "b", 12), FieldsAre(2, "", INT_MAX), FieldsAre(3, "", 0),
                            FieldsAre(4, "", 42), FieldsAre(5, "", 0), FieldsAre(6, "", 0),
                            FieldsAre(7, "", 0), FieldsAre(8, "", 0), FieldsAre(9, "", 0)));
    for (const char* notATable : {"{}", R"({"0":{"hs_score":"1"}})", "\"rows\"", "null", "12"}) {
        EXPECT_TRUE(gateway::readScoreTable(json(notATable)).empty()) << notATable;
    }
}

TEST(GatewayReplies, NamesAreCutAtAWholeCharacter) {
    EXPECT_EQ(gateway::cutUtf8("abcdefghijklmnopqrstuvwxy", 20), "abcdefghijklmnopqrst");
    const std::string accent = std::string(19, 'a') + "\xC3\xA9" + "b"; // é holds bytes 20 and 21
    // The limit counts bytes: 19 letters and a two-byte character make 21, and a plain cut at 20
    // would keep half of it, so the result falls back to 19.
    EXPECT_EQ(gateway::cutUtf8(accent, 20), std::string(19, 'a'));
    EXPECT_EQ(gateway::cutUtf8(std::string(18, 'a') + "\xC3\xA9" + "b", 20),
              std::string(18, 'a') + "\xC3\xA9");
    // The four-byte character starts after 18 bytes, so the cut has to step back over two of its
    // bytes, not just one.
    EXPECT_EQ(gateway::cutUtf8(std::string(18, 'a') + "\xF0\x9F\x98\x80", 20), std::string(18, 'a'));
    EXPECT_EQ(gateway::cutUtf8("short", 20), "short");
}

TEST(GatewayReplies, AdsConfigHandsNineValuesPerElementWithTheirDefaults) {
    // Each array element yields nine strings in a fixed order, and one that is not an object keeps
    // its place with defaults: empty texts and campaign "1". In the second element the boolean
    // becomes "true", while the number and the object become empty.
    const auto elements = gateway::readAdsConfig(json(R"([
        {"startapp_devID":"d1","startapp_appID":"a1","admob_bannerID":"b1","admob_interstitialID":"i1",
         "vserv_bannerID":"vb1","vserv_interstitialID":"vi1","smaato_pubID":"p1","smaato_adspace":"s1","campaign":"3"},
        {"startapp_devID":true,"admob_bannerID":17,"smaato_adspace":{"x":1}},
        "not an object"])"));
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_THAT(elements[0], ElementsAre("d1", "a1", "b1", "i1", "vb1", "vi1", "p1", "s1", "3"));
    EXPECT_THAT(elements[1], ElementsAre("true", "", "", "", "", "", "", "", "1"));
    EXPECT_THAT(elements[2], ElementsAre("", "", "", "", "", "", "", "", "1"));
    EXPECT_TRUE(gateway::readAdsConfig(json(R"({"campaign":"2"})")).empty());
}

TEST(GatewayReplies, PictureNamesAndLinksFromTheServiceAreChecked) {
    const struct {
        const char* name;
        bool accepted;
    } names[] = {
        {"game_1.png", true},
        {"A-b.c.jpg", true},
        {"../UserData.g9d", false},
        {"UserData.g9d", false},
        {"saveQC.plist", false},
        {".hidden.png", false},
        {"a/b.png", false},
        {"a b.png", false},
        {"x.PNG", false},
        {"x.png\n", false},
        {".png", false},
        {"%2e%2e.png", false},
        {"", false},
        {"x.gif", false},
    };
    for (const auto& c : names) EXPECT_EQ(gateway::isPictureName(c.name), c.accepted) << c.name;
    // The limit includes the extension: 60 letters and ".png" make 64 bytes, and one more is
    // refused.
    EXPECT_TRUE(gateway::isPictureName(std::string(60, 'a') + ".png"));
    EXPECT_FALSE(gateway::isPictureName(std::string(61, 'a') + ".png"));

    // The scheme is matched without regard to case; https needs something after its slashes, and a
    // control character refuses the link.
    const struct {
        const char* link;
        bool opened;
    } links[] = {
        {"market://details?id=vn.quorvix.other", true},
        {"https://play.example/app", true},
        {"HTTPS://play.example/app", true},
        {"http://play.example/app", false},
        {"javascript:alert(1)", false},
        {"file:///data/UserData.g9d", false},
        {"intent://x#Intent;end", false},
        {"https://", false},
        {"https://a.example/\nb", false},
        {"", false},
    };
    for (const auto& c : links) EXPECT_EQ(gateway::isOpenableLink(c.link), c.opened) << c.link;
}

TEST(GatewayReplies, PromoCatalogueKeepsEntriesWithAcceptableNamesAndChecksums) {
    std::vector<std::string> rejected;
    // The second entry fails by its name despite a well-formed checksum, the third by its checksum
    // despite a good name. Entries without a text name are reported as empty strings, in array
    // order.
    const auto entries = gateway::readPromoCatalogue(json(R"([
        {"img":"a.png","link_qc":"market://a","des":"A","md5":"0123456789ABCDEF0123456789abcdef"},
        {"img":"../UserData.g9d","link_qc":"market://b","md5":"0123456789abcdef0123456789abcdef"},
        {"img":"c.png","md5":"short"},
        {"img":7}, 3])"),
                                                     &rejected);
    ASSERT_EQ(entries.size(), 1u);
    // The checksum comes back in lower case, the form md5Hex writes.
    EXPECT_THAT(entries[0], FieldsAre("a.png", "market://a", "A", "0123456789abcdef0123456789abcdef"));
    EXPECT_THAT(rejected, ElementsAre("../UserData.g9d", "c.png", "", ""));
}

TEST(GatewayReplies, ScoresReadTheirLeadingDigitsSaturating) {
    EXPECT_EQ(gateway::leadingDigits("2147483647"), INT_MAX);
    // One above INT_MAX: the reader must stop before the sum overflows, which is undefined for a
    // signed int.
    EXPECT_EQ(gateway::leadingDigits("2147483648"), INT_MAX);
    EXPECT_EQ(gateway::leadingDigits("007x"), 7);
    // Leading blanks are not skipped, unlike with atoi.
    EXPECT_EQ(gateway::leadingDigits(" 7"), 0);
    EXPECT_EQ(gateway::leadingDigits(""), 0);
}

TEST(GatewayRepliesAddresses, ValuesArePercentEncodedAndTheChecksumIsMd5) {
    // Encoding & and = keeps a value from starting another query parameter, and encoding % keeps
    // it from being decoded twice.
    EXPECT_EQ(GatewayClient::percentEncode("p&w=1 %"), "p%26w%3D1%20%25");
    EXPECT_EQ(GatewayClient::percentEncode("a-b_c.d~\xC3\xA9/+?#"), "a-b_c.d~%C3%A9%2F%2B%3F%23");
    // RFC 1321's own vectors, and the lengths around the padding's block boundary.
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
    // Padding adds one marker byte and an eight-byte length: 55 + 9 fills a 64-byte block exactly,
    // 56 spills into a second, and 64 leaves a block of padding alone.
    EXPECT_EQ(md5Hex(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(md5Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(md5Hex(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

} // namespace
