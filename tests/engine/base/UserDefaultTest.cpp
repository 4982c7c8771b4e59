/*
 * Checks that UserDefault keeps typed settings across a restart, falls back to defaults for
 * missing or unreadable values, and copes with a damaged file. A restart is played by
 * destroyInstance(): the next settings() call creates a new instance that has to read the file
 * again. Changes stay in memory until flush(), and each test's TempDir supplies an empty folder
 * for UserDefault.xml.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

TEST(UserDefault, FlushedValuesSurviveARestart) {
    testing_support::TempDir dir;
    settings()->setIntegerForKey("DAILY_GIFT_HAVE_KEY", -7);
    settings()->setBoolForKey("DAILY_TIME_KEY__GET_REWARD_DAY_3", true);
    settings()->setFloatForKey("volume level", 0.35f);
    settings()->setDoubleForKey("precise", 0.1);
    settings()->setStringForKey("LAST_UPDATE_PROMOTE", "1431648000");
    settings()->setStringForKey("odd", "<a & \"b\"> Đóng");
    settings()->setIntegerForKey("gone", 1);
    settings()->deleteValueForKey("gone");
    settings()->flush();
    // Set after the flush, so it is lost with the instance and reads as its default below.
    settings()->setIntegerForKey("unflushed", 5);

    engine::UserDefault::destroyInstance();

    EXPECT_EQ(settings()->getIntegerForKey("DAILY_GIFT_HAVE_KEY"), -7);
    EXPECT_TRUE(settings()->getBoolForKey("DAILY_TIME_KEY__GET_REWARD_DAY_3"));
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("volume level"), 0.35f);
    EXPECT_EQ(settings()->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(settings()->getStringForKey("LAST_UPDATE_PROMOTE"), "1431648000");
    EXPECT_EQ(settings()->getStringForKey("odd"), "<a & \"b\"> Đóng");
    // A default of 9 shows that the key is really absent; a surviving entry would give 1.
    EXPECT_EQ(settings()->getIntegerForKey("gone", 9), 9);
    EXPECT_EQ(settings()->getIntegerForKey("unflushed", 0), 0) << "only flush() reaches the file";
    EXPECT_EQ(settings()->getFilePath(), dir.path() + "UserDefault.xml");
}

TEST(UserDefault, BlankAndControlCharactersSurviveARestart) {
    testing_support::TempDir dir;
    const std::string texts[] = {" ", "\n", "\v\v", "\f", "a\r\nb", "\r", " padded ", "tab\there"};
    for (const std::string& text : texts) {
        // The awkward text goes into the key as well as the value, since both must survive in the
        // XML. The second set of keys also holds quotes, which would end an attribute early if
        // left unescaped.
        settings()->setStringForKey(("value " + text).c_str(), text);
        settings()->setStringForKey(("key " + text + " \"q\"").c_str(), "k");
    }
    settings()->flush();
    engine::UserDefault::destroyInstance();
    for (const std::string& text : texts) {
        // The default "absent" tells a lost entry from one whose text came back changed.
        EXPECT_EQ(settings()->getStringForKey(("value " + text).c_str(), "absent"), text);
        EXPECT_EQ(settings()->getStringForKey(("key " + text + " \"q\"").c_str(), "absent"), "k");
    }
}

TEST(UserDefault, MissingOrUnreadableValuesGiveTheDefault) {
    testing_support::TempDir dir;
    settings()->setStringForKey("word", "abc");
    // Too large for an int. The default is returned, not a clamped or wrapped number.
    settings()->setStringForKey("wide", "99999999999");
    EXPECT_EQ(settings()->getIntegerForKey("FIRST_INSTALL"), 0);
    EXPECT_EQ(settings()->getIntegerForKey("word", 4), 4);
    EXPECT_EQ(settings()->getIntegerForKey("wide", 4), 4);
    EXPECT_FALSE(settings()->getBoolForKey("word", false));
    EXPECT_EQ(settings()->getStringForKey("absent", "fallback"), "fallback");
}

TEST(UserDefault, DamagedFileReadsAsDefaultsAndIsKeptUntilTheNextFlush) {
    testing_support::TempDir dir;
    const std::string damaged = "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"DAILY_GIFT";
    dir.write("UserDefault.xml", damaged);

    // Must exist before the first settings() call, because that call loads the file and logs the
    // damage.
    engine::LogCapture log;
    EXPECT_EQ(settings()->getIntegerForKey("DAILY_GIFT_HAVE_KEY", 3), 3);
    EXPECT_TRUE(log.contains("damaged settings file"));
    // Changes the value in memory only, so the damaged file must still be there byte for byte.
    settings()->setIntegerForKey("DAILY_GIFT_HAVE_KEY", 10);
    EXPECT_EQ(dir.read("UserDefault.xml"), damaged) << "overwritten before any flush";

    settings()->flush();
    // flush() keeps the unreadable content under a second name before the new settings take its
    // place, so the old data can still be recovered by hand.
    EXPECT_EQ(dir.read("UserDefault.xml.damaged"), damaged);
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(settings()->getIntegerForKey("DAILY_GIFT_HAVE_KEY"), 10);
}

} // namespace
