/*
 * Checks the string conversions at the JNI border. One table pairs UTF-8 input with the UTF-16 it
 * must become, and serves both the direct conversion and a round trip through modified UTF-8; the
 * remaining tests pin exact bytes where modified UTF-8 differs from the standard form. Ill-formed
 * input is never refused by a conversion: it comes out with U+FFFD in its place.
 */
#include "engine/JniStringConversion.h"

#include <gtest/gtest.h>

namespace {

using engine::isModifiedUtf8;
using engine::modifiedUtf8ToUtf8;
using engine::sanitizeUtf8;
using engine::utf16ToUtf8;
using engine::utf8ToModifiedUtf8;
using engine::utf8ToUtf16;

const std::string kFffd = "\xEF\xBF\xBD";

// Holds strings and not pointers, so that the case with an embedded zero keeps its full length.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Well-formed text and the UTF-16 it must become; each ill-formed sequence must give one
// U+FFFD per maximal subpart, as the Unicode standard counts them.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "Plinkard 2", u"Plinkard 2"},
    {"two bytes", "Zo\xC3\xAB", u"Zo\u00EB"},
    {"vietnamese", "\xC4\x90\xC3\xA1nh gi\xC3\xA1", u"\u0110\u00E1nh gi\u00E1"},
    {"emoji as surrogate pair", "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z"},
    {"last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"stray continuation", "a\x80z", u"a\uFFFDz"},
    {"invalid byte ff", "\xFF", u"\uFFFD"},
    {"truncated three bytes", "\xE2\x82", u"\uFFFD"},
    {"truncated then ascii", "\xE2\x82z", u"\uFFFDz"},
    {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"truncated emoji", "\xF0\x9F\x98", u"\uFFFD"},
    {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

TEST(JniStringConversion, Utf8ToUtf16) {
    for (const auto& c : kUtf8Cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(JniStringConversion, ModifiedUtf8IsAlwaysAcceptedAndReadsBackAsSanitisedText) {
    for (const auto& c : kUtf8Cases) {
        const std::string modified = utf8ToModifiedUtf8(c.utf8);
        EXPECT_TRUE(isModifiedUtf8(modified)) << c.name;
        // All three paths are held to the table's UTF-16, so a bad sequence must be replaced the
        // same way whether text is sanitised or sent through the JVM's form.
        EXPECT_EQ(modifiedUtf8ToUtf8(modified), utf16ToUtf8(c.utf16)) << c.name;
        EXPECT_EQ(sanitizeUtf8(c.utf8), utf16ToUtf8(c.utf16)) << c.name;
    }
}

// The first expected literal is split because "b" is a hex digit and would be read as part of the
// \x80 escape.
TEST(JniStringConversion, ModifiedUtf8Forms) {
    // U+0000 as C0 80 and an emoji as two three-byte surrogates: what the JVM writes.
    EXPECT_EQ(utf8ToModifiedUtf8(std::string("a\0b", 3)), "a\xC0\x80"
                                                          "b");
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00. Each is then written as three bytes: ED A0 BD and ED B8 80.
    EXPECT_EQ(utf8ToModifiedUtf8("\xF0\x9F\x98\x80"), "\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(modifiedUtf8ToUtf8("\xED\xA0\xBD\xED\xB8\x80"), "\xF0\x9F\x98\x80");
    // A lone surrogate from the JVM cannot be UTF-8.
    EXPECT_EQ(modifiedUtf8ToUtf8("x\xED\xA0\xBD"), "x" + kFffd);
}

TEST(JniStringConversion, StructuralCheckRejectsWhatStrictJvmsAbortOn) {
    EXPECT_TRUE(isModifiedUtf8("plain"));
    EXPECT_TRUE(isModifiedUtf8("\xC0\x80"));
    EXPECT_FALSE(isModifiedUtf8("\xF0\x9F\x98\x80")) << "4-byte form";
    EXPECT_FALSE(isModifiedUtf8("\x80")) << "stray continuation";
    EXPECT_FALSE(isModifiedUtf8("\xE2\x82")) << "truncated";
    // The length is given because a plain "\0" literal would make an empty string.
    EXPECT_FALSE(isModifiedUtf8(std::string("\0", 1))) << "raw zero byte";
}

TEST(JniStringConversion, Utf16ToUtf8PairsSurrogatesAndReplacesLoneOnes) {
    EXPECT_EQ(utf16ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf16ToUtf8(u"a\xD83Dz"), "a" + kFffd + "z");
    // A low surrogate followed by a high one forms no pair, so each is replaced on its own.
    EXPECT_EQ(utf16ToUtf8(u"\xDE00\xD83D"), kFffd + kFffd) << "reversed pair";
    EXPECT_EQ(utf16ToUtf8(u"\u00EB\u20AC"), "\xC3\xAB\xE2\x82\xAC");
}

} // namespace
