/*
 * Checks that FileUtils writes value maps and vectors as property lists and reads them back
 * unchanged, and that it accepts a list with date and data elements. Damaged, overly deep or
 * wrongly rooted input must come back as an empty map together with a log line, not as a partial
 * result. Tests that need files put them in a TempDir, and LogCapture collects the messages.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

TEST(Plist, RoundTripKeepsEveryTypeAndNesting) {
    testing_support::TempDir dir;
    // These texts are hard to keep in XML. Markup characters need escaping, a parser turns a plain
    // \r\n into \n, and XML 1.0 does not allow \v or \f at all, so the writer has to encode them
    // in some way of its own.
    ValueMap entry{{"gamename", "Tom & Jerry <2>"},
                   {"promo_link", "https://example.test/app?id=1&x=\"y\""},
                   {"des", "Trò chơi hay nhất"},
                   {"blank", " "},
                   {"tabs", "\v\v"},
                   {"feed", "\f"},
                   {"returns", "\r\r"},
                   {"lines", "a\r\nb\n\tc"},
                   {"empty", ""}};
    // Nesting, empty containers and number limits in one tree. The smallest int is written as a
    // subtraction because 2147483648 does not fit in an int. 0.1 has to be written with enough
    // digits to read back as exactly the same double.
    ValueMap root{{"data", ValueMap{{"Object", ValueVector{Value(entry), Value(ValueMap{})}}}},
                  {"count", 42},
                  {"negative", -2147483647 - 1},
                  {"ratio", 0.1},
                  {"huge", 1e300},
                  {"whole", 3.0},
                  {"yes", true},
                  {"no", false},
                  {"list", ValueVector{Value(1), Value("two"), Value(ValueVector{}), Value(2.5)}}};

    std::string path = dir.path() + "saveQC.plist";
    ASSERT_TRUE(files()->writeToFile(root, path));
    ValueMap read = files()->getValueMapFromFile(path);

    EXPECT_EQ(read, root);
    EXPECT_EQ(read["whole"].getType(), Value::Type::Double); // 3.0 stays a real, not an integer
}

TEST(Plist, ReadsApplePlistWithDateAndData) {
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>frames</key>
	<dict>
		<key>hand1.png</key>
		<dict>
			<key>frame</key><string>{{2,4},{30,40}}</string>
			<key>rotated</key><true/>
		</dict>
	</dict>
	<key>when</key><date>2015-01-02T03:04:05Z</date>
	<key>blob</key><data>AAEC</data>
	<key>format</key><integer>2</integer>
</dict>
</plist>)";
    // Reads straight from memory, so no temporary file is needed.
    ValueMap read = files()->getValueMapFromData(text.data(), text.size());
    const ValueMap& frame = read["frames"].asValueMap().at("hand1.png").asValueMap();
    EXPECT_EQ(frame.at("frame").asString(), "{{2,4},{30,40}}");
    EXPECT_TRUE(frame.at("rotated").asBool());
    // Date and data elements come back as strings holding their text as written: the date is not
    // parsed and the data is not decoded.
    EXPECT_EQ(read["when"], Value("2015-01-02T03:04:05Z"));
    EXPECT_EQ(read["blob"], Value("AAEC"));
    EXPECT_EQ(read["format"], Value(2));
}

TEST(Plist, DamagedFilesReadAsEmptyWithALogLine) {
    // Each text is broken in one way: empty, not XML, cut off, wrongly paired, holding a bad
    // number or an unknown element, or with the wrong root.
    const char* cases[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>cut",
        "<plist><dict><key>a</key></dict></plist>",              // key without value
        "<plist><dict><string>a</string><true/></dict></plist>", // value without key
        "<plist><dict><key>n</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>n</key><uid>1</uid></dict></plist>", // unknown element
        "<plist><array><string>a</string></array></plist>",     // not a dictionary
        "\x89PNG\r\n\x1a\n\0\0\0",
    };
    testing_support::TempDir dir;
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        dir.write("bad.plist", text);
        engine::LogCapture log;
        // Whatever was read before the fault is dropped. The cut-off case already holds the key
        // "a", yet the map must be empty.
        EXPECT_TRUE(files()->getValueMapFromFile(dir.path() + "bad.plist").empty());
        EXPECT_TRUE(log.contains("plist")) << "no log line";
    }
}

// A parser that called itself for each of the 5000 levels could run out of stack. The call has to
// return normally, with an empty map and a log line.
TEST(Plist, DeepNestingIsRefusedNotRecursedInto) {
    std::string text = "<plist>";
    for (int i = 0; i < 5000; ++i) text += "<array>";
    for (int i = 0; i < 5000; ++i) text += "</array>";
    text += "</plist>";
    engine::LogCapture log;
    EXPECT_TRUE(files()->getValueMapFromData(text.data(), text.size()).empty());
    EXPECT_FALSE(log.lines().empty());
}

TEST(Plist, ArrayRootRoundTripsThroughTheVectorCalls) {
    testing_support::TempDir dir;
    ValueVector list{Value("a"), Value(ValueMap{{"k", 1}})};
    ASSERT_TRUE(files()->writeValueVectorToFile(list, dir.path() + "list.plist"));
    EXPECT_EQ(files()->getValueVectorFromFile(dir.path() + "list.plist"), list);
    engine::LogCapture log;
    // The file is a valid list, but its root is an array. Asking for a map gives an empty one and
    // the log says why.
    EXPECT_TRUE(files()->getValueMapFromFile(dir.path() + "list.plist").empty());
    EXPECT_TRUE(log.contains("does not hold a dictionary"));
}

} // namespace
