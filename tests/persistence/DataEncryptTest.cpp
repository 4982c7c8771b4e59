// The encrypted store: file layout, value encodings, lenient reads, damaged files, failed writes.
#include "persistence/DataEncrypt.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "persistence/StoreTestSupport.h"

namespace {

// Tests the store both through its accessors and through the bytes of its file: a 32-byte key, a
// 16-byte IV, then the XML text encrypted with AES-256-CBC. Most tests save through one
// DataEncrypt, then decrypt the file directly or load it into a second one. Damaged and foreign
// documents are built with makeImage and handed to parseXMLData. The expected plain text is made
// here: the text, at least one NUL, and more NULs up to a block boundary, so 15 characters take 16
// bytes and 16 take 32.
std::string padded(const std::string& text) {
    std::string plain = text;
    plain.resize((text.size() + 1 + 15) / 16 * 16, '\0');
    return plain;
}

// Gives each test a temporary folder and a store with an empty root. The store is declared after
// the folder, so it is destroyed first.
class DataEncryptTest : public testing::Test {
protected:
    // The writable path is process-wide and decides where save writes, so it is pointed at this
    // test's folder before anything can be saved.
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        store.createNewData();
    }
    // A fixed clock is shared by the whole process and would carry over into later tests.
    void TearDown() override { engine::Clock::unfix(); }

    std::string filePath() const { return dir.path() + "UserData.g9d"; }

    // A second store reading what the first one saved.
    void reload(DataEncrypt& other) { ASSERT_EQ(other.readFromDataFile(), 1); }

    TempDir dir;
    DataEncrypt store;
};

TEST_F(DataEncryptTest, FreshStoreSavesTheDeclarationAndAnEmptyRoot) {
    // A missing key returns the caller's default, while the C string getter, which takes no
    // default, returns null.
    EXPECT_EQ(store.getIntegerForKey("highscore", 7), 7);
    EXPECT_EQ(store.getCStringForKey("account"), nullptr);
    store.save();
    const auto bytes = readBytes(filePath());
    // The header takes 48 bytes. The text is 8 + 12 = 20 characters, 21 with its NUL, which rounds
    // up to 32.
    ASSERT_EQ(bytes.size(), 48u + 32u);
    EXPECT_EQ(decryptImage(bytes), padded("<?1.0?>\n<UserData/>\n"));
}

TEST_F(DataEncryptTest, TwoKeysPrintIndentedWithALineFeedAfterEveryLine) {
    store.setIntegerForKey("level", 1);
    store.setIntegerForKey("highscore", 120);
    store.save();
    const std::string text =
        "<?1.0?>\n<UserData>\n    <level>1</level>\n    <highscore>120</highscore>\n</UserData>\n";
    const auto bytes = readBytes(filePath());
    // The text is 83 characters, 84 with the NUL, so the payload is 96 bytes and the file 144.
    EXPECT_EQ(bytes.size(), 48 + padded(text).size());
    EXPECT_EQ(decryptImage(bytes), padded(text));
}

TEST_F(DataEncryptTest, TextWhoseNulEndsABlockGetsNoFurtherBlock) {
    // "<?1.0?>\n<UserData>\n    <k>" + value + "</k>\n</UserData>\n" is 45 bytes plus the value.
    const std::string frame = "<?1.0?>\n<UserData>\n    <k></k>\n</UserData>\n";
    // The frame is 43 characters, so exact is 20: 63 characters and the NUL fill four blocks. One
    // character more needs 65 bytes and therefore a fifth block, 80 in all.
    const std::size_t exact = 64 - 1 - frame.size(); // value length that puts the NUL at byte 63
    for (std::size_t length : {exact, exact + 1}) {
        SCOPED_TRACE(length);
        store.setStringForKey("k", std::string(length, 'v'));
        const std::string plain = store.plainText();
        const std::size_t expected = length == exact ? 64 : 80;
        ASSERT_EQ(plain.size(), expected);
        // Finding the first NUL right behind the text shows that nothing but the value's length
        // moved it.
        EXPECT_EQ(plain.find('\0'), frame.size() + length);
        EXPECT_EQ(plain[frame.size() + length - 1], '\n');
        store.save();
        EXPECT_EQ(readBytes(filePath()).size(), 48 + expected);
    }
}

// Shows that the file needs no code of this project to be read: key and IV are cut from its header
// and the rest goes to the openssl tool.
TEST_F(DataEncryptTest, StandardCommandLineDecryptsTheFile) {
    store.setStringForKey("account", "player & <friends>");
    store.setIntegerForKey("highscore", 4200);
    store.save();
    const auto bytes = readBytes(filePath());
    ASSERT_GT(bytes.size(), 48u);

    auto toHex = [&](std::size_t from, std::size_t count) {
        std::string out;
        char two[3];
        for (std::size_t i = from; i < from + count; ++i) {
            std::snprintf(two, sizeof two, "%02x", bytes[i]);
            out += two;
        }
        return out;
    };
    // The tool would take the header for ciphertext, so only the bytes from offset 48 on are
    // written out.
    writeBytes(dir.path() + "payload.bin", std::vector<std::uint8_t>(bytes.begin() + 48, bytes.end()));
    // The padding is NULs, not the counted bytes openssl expects, so -nopad is needed. The NULs
    // then stay in plain.txt, which is why the comparison uses padded text.
    const std::string command = std::string(VORNEL_OPENSSL_BINARY) + " enc -d -aes-256-cbc -nopad -K " +
                                toHex(0, 32) + " -iv " + toHex(32, 16) + " -in " + dir.path() +
                                "payload.bin -out " + dir.path() + "plain.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto plain = readBytes(dir.path() + "plain.txt");
    EXPECT_EQ(std::string(plain.begin(), plain.end()),
              padded("<?1.0?>\n<UserData>\n    <account>player &amp; &lt;friends&gt;</account>\n"
                     "    <highscore>4200</highscore>\n</UserData>\n"));
}

TEST_F(DataEncryptTest, KeyAndIvComeFromTheGeneratorSeededWithTheSecond) {
    store.setIntegerForKey("level", 3);
    // Only the whole second seeds the generator, so .25 and .75 of the same second give the same
    // key and IV, and with an unchanged document the same file.
    engine::Clock::fix(1700000000.25);
    store.save();
    const auto first = readBytes(filePath());
    engine::Clock::fix(1700000000.75);
    store.save();
    EXPECT_EQ(readBytes(filePath()), first) << "two saves in one second give identical files";
    engine::Clock::fix(1700000001.0);
    store.save();
    EXPECT_NE(readBytes(filePath()), first);

    // IV drawn before key, one low byte per lrand48 draw.
    srand48(1700000000);
    std::vector<std::uint8_t> iv(16), key(32);
    // The draws must follow this order although the file stores the key first; swapping the two
    // loops would give other bytes for both.
    for (auto& b : iv) b = static_cast<std::uint8_t>(lrand48());
    for (auto& b : key) b = static_cast<std::uint8_t>(lrand48());
    // Bytes 0 to 31 are the key and 32 to 47 the IV.
    EXPECT_EQ(std::vector<std::uint8_t>(first.begin(), first.begin() + 32), key);
    EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 32, first.begin() + 48), iv);
}

TEST_F(DataEncryptTest, SettersWriteTheDocumentedText) {
    // The lambdas capture nothing, so they convert to plain function pointers and each setter call
    // fits in a table row.
    struct Case {
        void (*set)(DataEncrypt&);
        const char* text;
    } cases[] = {
        {[](DataEncrypt& s) { s.setBoolForKey("v", true); }, "true"},
        {[](DataEncrypt& s) { s.setBoolForKey("v", false); }, "false"},
        {[](DataEncrypt& s) { s.setIntegerForKey("v", -42); }, "-42"},
        {[](DataEncrypt& s) { s.setIntegerForKey("v", INT_MIN); }, "-2147483648"},
        {[](DataEncrypt& s) { s.setDoubleForKey("v", 0.5); }, "0.500000"},
        {[](DataEncrypt& s) { s.setDoubleForKey("v", -1e-7); }, "-0.000000"},
        {[](DataEncrypt& s) { s.setFloatForKey("v", 0.1f); }, "0.100000"},
        {[](DataEncrypt& s) { s.setStringForKey("v", "a&b<c>\"'"); }, "a&b<c>\"'"},
    };
    for (const Case& c : cases) {
        // Each row writes to the same key, so from the second row on this also checks that a new
        // value replaces the old one, whatever its type.
        c.set(store);
        EXPECT_STREQ(store.getCStringForKey("v"), c.text);
    }
    // DBL_MAX prints as 309 digits, a point and six decimals, 316 characters, so a short text
    // buffer would cut it.
    store.setDoubleForKey("v", DBL_MAX);
    EXPECT_EQ(store.getDoubleForKey("v", 0), DBL_MAX) << "the widest %f text is stored whole";
}

TEST_F(DataEncryptTest, ReadsAreLenient) {
    // The default is only for a missing key. Text that is present is read as far as it makes
    // sense: "12ab" is 12, "abc" is 0, and an integer out of range stops at INT_MAX or INT_MIN.
    struct Case {
        const char* text;
        bool asBool;
        int asInt;
        double asDouble;
    } cases[] = {
        {"true", true, 0, 0.0},
        {"1", false, 1, 1.0},
        {"TRUE", false, 0, 0.0},
        {"12ab", false, 12, 12.0},
        {"  -7x", false, -7, -7.0},
        {"abc", false, 0, 0.0},
        {"0.500000", false, 0, 0.5},
        {"+3", false, 3, 3.0},
        {"99999999999", false, INT_MAX, 99999999999.0},
        {"-99999999999", false, INT_MIN, -99999999999.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.setStringForKey("v", c.text);
        // Only the exact text "true" is true; "1" and "TRUE" are not. The default is true, so a
        // wrongly returned default would show in every other row.
        EXPECT_EQ(store.getBoolForKey("v", true), c.asBool);
        // No row expects -1, so getting it would mean the default was used for a key that exists.
        EXPECT_EQ(store.getIntegerForKey("v", -1), c.asInt);
        EXPECT_DOUBLE_EQ(store.getDoubleForKey("v", -1), c.asDouble);
        EXPECT_FLOAT_EQ(store.getFloatForKey("v", -1), static_cast<float>(c.asDouble));
    }
    store.setStringForKey("v", "1e300");
    EXPECT_EQ(store.getFloatForKey("v", 0), HUGE_VALF) << "beyond float's range narrows to infinity";
}

TEST_F(DataEncryptTest, EmptyValueReadsEmptyUntilReloadedThenAbsent) {
    store.setStringForKey("name", "");
    // In memory the element holds an empty text, which is a value and wins over the default.
    EXPECT_STREQ(store.getCStringForKey("name"), "");
    EXPECT_EQ(store.getStringForKey("name", "default"), "");
    EXPECT_NE(store.plainText().find("<name></name>"), std::string::npos);
    store.save();

    DataEncrypt other;
    reload(other);
    // Reading <name></name> back creates no text node, so the key now counts as missing for every
    // getter.
    EXPECT_EQ(other.getCStringForKey("name"), nullptr);
    EXPECT_EQ(other.getStringForKey("name", "default"), "default");
    EXPECT_EQ(other.getIntegerForKey("name", 9), 9);
    // The element exists without a text child at this point, so the setter has to add one instead
    // of changing one.
    other.setStringForKey("name", "filled");
    EXPECT_STREQ(other.getCStringForKey("name"), "filled");
}

TEST_F(DataEncryptTest, ValuesSurviveASaveAndReload) {
    // These values are easily lost in XML: markup characters, text that already looks like an
    // entity, white space alone, and carriage returns, which a reader normally turns into line
    // feeds. Each must come back byte for byte.
    const std::vector<std::pair<const char*, std::string>> values = {
        {"escaped", "a & b < c > d \"quoted\" 'single'"},
        {"unicode", "Đ\xc3\xa0 N\xe1\xba\xb5ng"},
        {"lines", "first\nsecond"},
        {"spaced", "  leading and trailing  "},
        {"entity", "&amp; stays literal"},
        {"spaces", "   "},
        {"space", " "},
        {"blank-lines", "\n\n"},
        {"tab", "\t"},
        {"cr", "a\rb"},
        {"crlf", "a\r\nb"},
        {"lone-cr", "\r"},
        {"cr-in-spaces", " \r "},
        {"markup", "<>&\"'"},
        {"emoji", "\xf0\x9f\x98\x80 \xf0\x9f\x8e\xae"},
    };
    for (const auto& [key, value] : values) store.setStringForKey(key, value);
    store.setIntegerForKey("int", -123456);
    store.setDoubleForKey("double", 2.25);
    store.setBoolForKey("bool", true);
    store.save();

    DataEncrypt other;
    reload(other);
    // No stored value is "?", so a lost key cannot pass for a match.
    for (const auto& [key, value] : values) EXPECT_EQ(other.getStringForKey(key, "?"), value) << key;
    EXPECT_EQ(other.getIntegerForKey("int", 0), -123456);
    EXPECT_EQ(other.getDoubleForKey("double", 0), 2.25);
    EXPECT_TRUE(other.getBoolForKey("bool", false));
}

TEST_F(DataEncryptTest, OneElementPerKeyAndTheFirstOfDuplicatesWins) {
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("b", 2);
    store.setIntegerForKey("a", 3);
    // The second write to a changes its element in place: the order stays a, b and no second a
    // appears.
    EXPECT_EQ(store.plainText(), padded("<?1.0?>\n<UserData>\n    <a>3</a>\n    <b>2</b>\n</UserData>\n"));

    const auto image = makeImage("<?1.0?>\n<UserData>\n    <a>1</a>\n    <a>2</a>\n</UserData>\n");
    ASSERT_EQ(store.parseXMLData(static_cast<unsigned>(image.size()), image.data()), 1);
    // Reading and writing both stop at the first a. The write turns 1 into 5 and leaves the second
    // element with its 2.
    EXPECT_EQ(store.getIntegerForKey("a", 0), 1);
    store.setIntegerForKey("a", 5);
    EXPECT_EQ(store.plainText(), padded("<?1.0?>\n<UserData>\n    <a>5</a>\n    <a>2</a>\n</UserData>\n"));
}

TEST_F(DataEncryptTest, DamagedImagesReadAsAStoreWithoutRoot) {
    const std::string good = "<?1.0?>\n<UserData>\n    <a>1</a>\n</UserData>\n";
    // One extra byte makes the payload length no multiple of 16, so an otherwise good file is
    // refused.
    auto trailing = makeImage(good);
    trailing.push_back(0);
    std::vector<std::uint8_t> garbage(48 + 64);
    // A fixed formula rather than random bytes, so the outcome is the same in each run.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    const struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
    } cases[] = {
        {"empty", {}},
        {"shorter than the header", std::vector<std::uint8_t>(47, 1)},
        {"header only", std::vector<std::uint8_t>(48, 1)},
        {"ragged payload", std::vector<std::uint8_t>(48 + 15, 1)},
        {"whole file plus one byte", trailing},
        {"garbage", garbage},
        {"text without a NUL", makeImage(std::string(64, 'a'))},
        {"element text without a NUL", makeImage("<UserData><a>" + std::string(64, '1'))},
        {"declaration only", makeImage("<?1.0?>\n")},
        {"unclosed root", makeImage("<?1.0?>\n<UserData>\n    <a>1</a>\n")},
        // A garbled start: the reader stops at the stray end tag, the values left as roots.
        {"garbled start", makeImage("<?1.0?>\nnot xml <a>1</a>\n    <b>2</b>\n</UserData>\n")},
        {"two roots", makeImage("<?1.0?>\n<UserData/>\n<UserData/>\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass starts with the root from SetUp and must lose it: a failed parse does not
        // keep the earlier document.
        EXPECT_EQ(store.parseXMLData(static_cast<unsigned>(c.image.size()), c.image.data()), 0);
        EXPECT_EQ(store.getDocument()->FirstChildElement(), nullptr);
        EXPECT_EQ(store.getIntegerForKey("a", -5), -5);
        store.setIntegerForKey("a", 3); // no root: nothing stored, nothing broken
        EXPECT_EQ(store.getIntegerForKey("a", -5), -5);
    }
    // A null pointer is accepted together with length zero.
    EXPECT_EQ(store.parseXMLData(0, nullptr), 0);

    // The plain text ends at its first NUL, whatever follows.
    const auto afterNul = makeImage(good + std::string(1, '\0') + "<garbage");
    EXPECT_EQ(store.parseXMLData(static_cast<unsigned>(afterNul.size()), afterNul.data()), 1);
    EXPECT_EQ(store.getIntegerForKey("a", 0), 1);
}

TEST_F(DataEncryptTest, MissingOrDamagedFileStartsEmptyAndKeepsTheDamagedBytes) {
    // initData returns 0 when nothing was loaded but still provides an empty root, unlike
    // parseXMLData, after which a setter has nowhere to store.
    EXPECT_EQ(store.initData(), 0);
    EXPECT_STREQ(store.getDocument()->FirstChildElement()->Name(), "UserData");
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(filePath()))
        << "a read never creates the file";

    // 40 bytes of payload are two and a half blocks, so the file is refused by its length.
    const std::vector<std::uint8_t> damaged(48 + 40, 0xab);
    writeBytes(filePath(), damaged);
    engine::LogCapture log;
    EXPECT_EQ(store.initData(), 0);
    EXPECT_TRUE(log.contains("no usable store"));
    EXPECT_STREQ(store.getDocument()->FirstChildElement()->Name(), "UserData");
    EXPECT_EQ(readBytes(filePath()), damaged) << "the file stays until the next save";
    // The copy matters because the next save replaces the original.
    EXPECT_EQ(readBytes(filePath() + ".damaged"), damaged);

    store.setIntegerForKey("level", 2);
    store.save();
    DataEncrypt other;
    // The result 1 means the file was loaded, so the save has put a usable store in place of the
    // damaged bytes.
    EXPECT_EQ(other.initData(), 1);
    EXPECT_EQ(other.getIntegerForKey("level", 0), 2);
}

TEST_F(DataEncryptTest, FlippedByteAtTheStartIsDamageAndTheNextSaveWritesAStore) {
    store.setIntegerForKey("highscore", 99);
    store.setIntegerForKey("level", 3);
    store.save();
    const auto saved = readBytes(filePath());
    // Byte 40 of the IV garbles the root's start tag; byte 48 the first ciphertext block.
    for (const std::size_t at : {std::size_t{40}, std::size_t{48}}) {
        SCOPED_TRACE(at);
        auto damaged = saved;
        // In CBC a flipped IV bit flips the same bit of the first plain block. Byte 40 is IV byte
        // 8, where the root's "<" stands after the 8-character declaration, and it becomes "=". A
        // flip in byte 48 scrambles the whole first block and one bit of the second.
        damaged[at] ^= 0x01;
        writeBytes(filePath(), damaged);
        // Removes the copy left by the previous pass, which could otherwise satisfy the check
        // below. Removing a file that does not exist is no error.
        std::filesystem::remove(filePath() + ".damaged");

        DataEncrypt other;
        EXPECT_EQ(other.initData(), 0);
        EXPECT_EQ(other.getIntegerForKey("highscore", -1), -1);
        EXPECT_EQ(readBytes(filePath() + ".damaged"), damaged);
        other.setIntegerForKey("level", 4);
        other.save();
        // The level of 4 stands alone: nothing of the damaged store, such as highscore, was
        // carried over.
        EXPECT_EQ(decryptImage(readBytes(filePath())),
                  padded("<?1.0?>\n<UserData>\n    <level>4</level>\n</UserData>\n"));
    }
}

TEST_F(DataEncryptTest, RelativeWritableFolderIsTheWorkingDirectorysNotAResource) {
    // A resource root holding a store of the same relative name, which must never be read.
    TempDir resources, work;
    // The resource root is process-wide, so it is kept here and put back at the end.
    const std::string resourceRoot = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources.path());
    std::filesystem::create_directories(resources.path() + "relw");
    DataEncrypt decoy;
    decoy.createNewData();
    // The decoy holds 7, so a lookup that falls through to the resource folder would show as 7
    // instead of the default 0.
    decoy.setIntegerForKey("highscore", 7);
    EXPECT_TRUE(decoy.saveToFile(resources.path() + "relw/UserData.g9d"));

    const auto cwd = std::filesystem::current_path();
    // The relative path is resolved against the working directory at the moment it is set, so the
    // directory is changed just around that call.
    std::filesystem::current_path(work.path());
    engine::FileUtils::getInstance()->setWritablePath("relw");
    std::filesystem::current_path(cwd); // the folder was fixed when it was set
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(writable, work.path() + "relw/");

    DataEncrypt fresh;
    // With a search through the resource root this would load the decoy and return 1.
    EXPECT_EQ(fresh.initData(), 0) << "nothing saved yet in the writable folder";
    EXPECT_EQ(fresh.getIntegerForKey("highscore", 0), 0);
    fresh.setIntegerForKey("highscore", 99);
    fresh.save();
    DataEncrypt again;
    EXPECT_EQ(again.initData(), 1);
    EXPECT_EQ(again.getIntegerForKey("highscore", 0), 99);
    // Checks the absolute place, since a save and load that both used a wrong folder would still
    // agree with each other.
    EXPECT_TRUE(std::filesystem::exists(work.path() + "relw/UserData.g9d"));
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resourceRoot);
}

TEST_F(DataEncryptTest, ForeignRootAndElementChildrenAreReadAndWrittenSafely) {
    const auto image = makeImage("<?1.0?>\n<Other>\n    <level><x/></level>\n    <a>1</a>\n</Other>\n");
    // The root's name is not checked, so a document under another name loads and keeps that name
    // when saved.
    ASSERT_EQ(store.parseXMLData(static_cast<unsigned>(image.size()), image.data()), 1);
    EXPECT_EQ(store.getIntegerForKey("a", 0), 1);
    // The first child of level is the element x, and tinyxml2 gives an element's name as its
    // value.
    EXPECT_EQ(store.getStringForKey("level", ""), "x") << "the first child node's value";
    store.setIntegerForKey("level", 5);
    EXPECT_EQ(store.getIntegerForKey("level", 0), 5);
    // The saved file must parse again, which shows that replacing an element child by text left a
    // well-formed document.
    store.save();

    DataEncrypt other;
    reload(other);
    EXPECT_STREQ(other.getDocument()->FirstChildElement()->Name(), "Other");
    EXPECT_EQ(other.getIntegerForKey("level", 0), 5);
    EXPECT_EQ(other.getIntegerForKey("a", 0), 1);

    // Stray text around the root reads, but printed at the end it would not read again.
    const auto stray = makeImage("<?1.0?>\nlead\n<UserData>\n    <a>1</a>\n</UserData>\ntail</UserData>\n");
    ASSERT_EQ(store.parseXMLData(static_cast<unsigned>(stray.size()), stray.data()), 1);
    store.save();
    // other still holds the earlier document; the load replaces it, so the value 1 below comes
    // from the new file.
    reload(other);
    EXPECT_EQ(other.getIntegerForKey("a", 0), 1);
}

TEST_F(DataEncryptTest, KeysThatAreNotXmlNamesAreRefused) {
    engine::LogCapture log;
    // A key becomes an element name. One with a space or "<" would make the whole file unreadable,
    // not just its own value, so the write is dropped and the read returns the default.
    for (const char* bad : {"", "two words", "1st", "a<b", "a/b", "-x", "tab\t"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isValidStoreKey(bad));
        store.setIntegerForKey(bad, 1);
        EXPECT_EQ(store.getIntegerForKey(bad, -1), -1);
    }
    EXPECT_TRUE(log.contains("not an XML name"));
    // The last key spells its final letter as \x61, because a plain a after \xb3 would be taken as
    // one more hex digit of that escape.
    const char* good[] = {"pet-3", "ACHIEVEMENT-0", "map-mission-phase", "_x",
                          "a.b",   "ns:key",        "kh\xc3\xb3\x61"};
    // Each key is stored as its own value, so a mix-up between two keys would show.
    for (const char* key : good) store.setStringForKey(key, key);
    store.save();
    DataEncrypt other;
    reload(other);
    for (const char* key : good) EXPECT_EQ(other.getStringForKey(key, ""), key);
}

TEST_F(DataEncryptTest, FailedWriteKeepsTheOldFileAndTheDocument) {
    store.setIntegerForKey("v", 1);
    store.save();
    const auto before = readBytes(filePath());

    store.setIntegerForKey("v", 2);
    // Makes the image far larger than the 1024-byte limit set below, while the first save stays
    // under it.
    store.setStringForKey("bulk", std::string(4000, 'x'));
    {
        // A full disk: writes beyond 1 KiB fail (EFBIG instead of the signal).
        engine::LogCapture log;
        // The default action of SIGXFSZ ends the process. When it is ignored, the write call fails
        // and the store can report it.
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
        // without privileges.
        rlimit small = saved;
        small.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = store.saveToFile(filePath());
        // The limit is process-wide and would also hit the test's own output, so it is lifted
        // before the results are checked.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(written);
        EXPECT_TRUE(log.contains("could not write"));
    }
    // The old file must be intact byte for byte, which rules out a write that truncates it first.
    EXPECT_EQ(readBytes(filePath()), before);
    // A path below a regular file cannot be opened, which covers failure before any byte is
    // written.
    EXPECT_FALSE(store.saveToFile(filePath() + "/inside-a-file"));
    EXPECT_EQ(store.getIntegerForKey("v", 0), 2);

    // The document in memory was untouched by both failures, so a plain retry stores everything.
    store.save();
    DataEncrypt other;
    reload(other);
    EXPECT_EQ(other.getIntegerForKey("v", 0), 2);
    EXPECT_EQ(other.getStringForKey("bulk", "").size(), 4000u);
}

} // namespace
