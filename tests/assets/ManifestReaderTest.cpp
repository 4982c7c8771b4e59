// The manifest reader refuses a damaged manifest with an error that names the file and the
// entry, whatever the JSON holds in place of what it expects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "Manifest.h"

namespace {

// Turns the reader's outcome into one string: the text of the runtime_error it throws, or
// "accepted" when it returns normally. A manifest that is wrongly let through then fails the text
// comparison. An exception that does not derive from std::runtime_error is not caught here and
// fails the test.
std::string refusal(const std::string& json) {
    std::istringstream in(json);
    try {
        assetgen::readManifest(in, "m.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "accepted";
}

// Holds no outer braces: each user adds the opening one in front and closes the object after its
// own entries.
const std::string kFolders = R"("folders": {"pictures": "p", "sounds": "s", "fonts": "f"})";

TEST(ManifestReader, EntriesOfTheWrongTypeAreRefusedWithTheFileAndEntry) {
    const struct {
        std::string json;
        std::string reason;
    } cases[] = {
        {R"({"folders": "p"})", "m.json: folders: must be an object"},
        {"{" + kFolders + R"(, "sheets": [7]})", "m.json: sheet: must be an object"},
        {"{" + kFolders +
             R"(, "sheets": [{"name": "a", "frames": [{"name": "x.png", "size": [1, 1], "art": "b", "i": "1"}]}]})",
         "m.json: sheet a \"x.png\": \"i\" must be a whole number"},
        {"{" + kFolders + R"(, "pictures": [{"name": "x.png", "size": [1, 1], "art": "b", "n": 3e10}]})",
         "\"n\" must be a whole number"},
        {"{" + kFolders + R"(, "pictures": [{"name": "x.png", "size": [1, 1], "art": "b", "variant": []}]})",
         "\"variant\" must be a string"},
        {"{" + kFolders +
             R"(, "pictures": [{"name": "x.png", "size": [1, 1], "art": "b", "alsoFile": "yes"}]})",
         "\"alsoFile\" must be true or false"},
        {"{" + kFolders +
             R"(, "bitmapFonts": [{"name": "a.fnt", "page": "a.png", "file": "f", "size": 9, "pageSize": "big"}]})",
         "m.json: bitmap font a.fnt: \"pageSize\" must be [width, height]"},
        {"{" + kFolders + R"(, "sounds": ["jump.wav"]})", "m.json: sound: must be an object"},
    };
    // The match is on a part of the message because some rows give it from the file name on and
    // others only its end. In the "n" row 3e10 has no fraction, but it is beyond a 32-bit int (at
    // most 2147483647) and must be refused too.
    for (const auto& c : cases) EXPECT_THAT(refusal(c.json), testing::HasSubstr(c.reason)) << c.json;
    // Five thousand arrays are opened and none is closed, so this covers deep nesting as well as
    // input that ends early. Only the start is compared, as the rest of the message is left open.
    EXPECT_THAT(refusal(std::string(5000, '[')), testing::StartsWith("m.json: not valid JSON: "));
}

TEST(ManifestReader, OptionalEntriesTakeTheirDefaults) {
    std::istringstream in("{" + kFolders +
                          R"(, "pictures": [{"name": "x.png", "size": [2, 3], "art": "b"}],
                             "bitmapFonts": [{"name": "a.fnt", "page": "a.png", "file": "f", "size": 9, "pageSize": [64, 32]}]})");
    const assetgen::Manifest m = assetgen::readManifest(in, "m.json");
    ASSERT_EQ(m.pictures.size(), 1u);
    EXPECT_EQ(m.pictures[0].spec.count, 1);
    EXPECT_FALSE(m.pictures[0].alsoFile);
    ASSERT_EQ(m.bitmapFonts.size(), 1u);
    EXPECT_EQ(m.bitmapFonts[0].charset, "ascii");
    // The page size was given as [64, 32], so 32 here shows that the height is the second number.
    EXPECT_EQ(m.bitmapFonts[0].pageHeight, 32);
}

} // namespace
