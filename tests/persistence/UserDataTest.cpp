// The user-data keys: names, write-back defaults, and the few rules of their setters.
#include "persistence/UserData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/FileUtils.h"
#include "persistence/DataEncrypt.h"
#include "persistence/StoreTestSupport.h"

namespace {

// UserData works on one shared store that outlives a test, so the set-up points the writable
// directory at a new scratch directory and empties the store. Without that, keys from one test
// would be seen by the next.
class UserDataTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        DataEncrypt::share()->createNewData();
    }

    // Reads the stored text past UserData, so a test can see whether a key exists without a getter
    // creating it. An absent key gives nullptr.
    static const char* text(const char* key) { return DataEncrypt::share()->getCStringForKey(key); }

    TempDir dir;
};

// Each counter is taken through four states: absent, written back by its getter, holding -1, and
// holding an ordinary value.
TEST_F(UserDataTest, CountersWriteTheirInitialValueBackWhenAbsent) {
    const struct Case {
        const char* key;
        std::function<int()> get;
        int initial;
    } cases[] = {
        {"highscore", UserData::getHighScore, 0},
        {"level", UserData::getLevel, 0},
        {"POINT_KEY", UserData::getPoint, 0},
        {"time_key", UserData::getTime, 0},
        {"TARGET_POINT_KEY", UserData::getTartgetPoint, 0},
        {"map-mission", UserData::getMissionMap, 1},
        {"gold-star", UserData::getGold, 0},
        {"upgrade-2", [] { return UserData::getUpgradeLevel(2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Has to come before the first get, which creates the key.
        EXPECT_EQ(text(c.key), nullptr);
        EXPECT_EQ(c.get(), c.initial);
        // Stops the test here on a null pointer, which std::stoi on the next line could not take.
        ASSERT_NE(text(c.key), nullptr);
        EXPECT_EQ(std::stoi(text(c.key)), c.initial);
        // A stored -1 reads like an absent key.
        DataEncrypt::share()->setIntegerForKey(c.key, -1);
        // The price of this rule is that a counter cannot report a real -1: the getter returns the
        // initial value instead.
        EXPECT_EQ(c.get(), c.initial);
        DataEncrypt::share()->setIntegerForKey(c.key, 17);
        EXPECT_EQ(c.get(), 17);
    }
}

// These getters return a default without storing it. For text that default is the string "NULL",
// not a null pointer, and for an achievement it is the caller's own argument.
TEST_F(UserDataTest, OtherGettersLeaveTheStoreAlone) {
    EXPECT_EQ(UserData::getValueInt("PLAYER_CHRACTER_ID_KEY"), 0);
    EXPECT_EQ(UserData::getValue("anything"), "NULL");
    EXPECT_EQ(UserData::getMapMissionPhase(), "NULL");
    EXPECT_EQ(UserData::getPetUse(), -1);
    EXPECT_FALSE(UserData::getPetBuy(3));
    EXPECT_FLOAT_EQ(UserData::getAchievement(4, 0.25f), 0.25f);
    // Offset 8 is just behind the header line. A single stored key would turn the self-closing
    // root into a start and an end tag, and the search would fail.
    EXPECT_EQ(DataEncrypt::share()->plainText().find("<UserData/>"), 8u) << "the root is still empty";
}

TEST_F(UserDataTest, SettersStoreUnderTheirKeys) {
    // The cases run in order on one store, and the gold ones build on each other: 10 + 5 = 15,
    // adding INT_MAX stops at 2147483647, adding INT_MIN gives exactly -1, and adding it again
    // stops at -2147483648. Keys are compared as spelled, odd spellings included, because values
    // saved under another name would not be found.
    const struct Case {
        std::function<void()> set;
        const char* key;
        const char* stored;
    } cases[] = {
        {[] { UserData::setLevel(4); }, "level", "4"},
        {[] { UserData::setPoint(250); }, "POINT_KEY", "250"},
        {[] { UserData::setTime(99); }, "time_key", "99"},
        {[] { UserData::setTartgetPoint(600); }, "TARGET_POINT_KEY", "600"},
        {[] { UserData::setMissionMap(3); }, "map-mission", "3"},
        {[] { UserData::setMapMissionPhase("boss"); }, "map-mission-phase", "boss"},
        {[] { UserData::setGold(10); }, "gold-star", "10"},
        {[] { UserData::addGold(5); }, "gold-star", "15"},
        {[] { UserData::addGold(INT_MAX); }, "gold-star", "2147483647"},
        {[] { UserData::addGold(INT_MIN); }, "gold-star", "-1"},
        {[] { UserData::addGold(INT_MIN); }, "gold-star", "-2147483648"},
        {[] { UserData::setUpgradeLevel(2, 7); }, "upgrade-2", "7"},
        {[] { UserData::setPetBuy(3); }, "pet-3", "3"},
        {[] { UserData::setPetUse(1); }, "pet-uesd", "1"},
        {[] { UserData::setAchievement(5, 0.5f); }, "ACHIEVEMENT-5", "0.500000"},
        {[] { UserData::saveValueInt("PLAYER_CHRACTER_ID_KEY", 2); }, "PLAYER_CHRACTER_ID_KEY", "2"},
        {[] { UserData::saveValue("note", "hi"); }, "note", "hi"},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_STREQ(text(c.key), c.stored) << c.key;
    }
    EXPECT_TRUE(UserData::getPetBuy(3));
    EXPECT_EQ(UserData::getPetUse(), 1);
    EXPECT_EQ(UserData::getMapMissionPhase(), "boss");
    // The default passed here is 0, so 0.5 can only come from the stored text.
    EXPECT_FLOAT_EQ(UserData::getAchievement(5, 0), 0.5f);
    EXPECT_EQ(UserData::getValueInt("PLAYER_CHRACTER_ID_KEY"), 2);
    EXPECT_EQ(UserData::getValue("note"), "hi");
}

TEST_F(UserDataTest, HighScoreOnlyRises) {
    EXPECT_EQ(UserData::getHighScore(), 0);
    // The setter returns the score in force after the call, not its argument: 30 against a stored
    // 50 returns 50.
    EXPECT_EQ(UserData::setHighScore(50), 50);
    EXPECT_EQ(UserData::setHighScore(30), 50);
    EXPECT_EQ(UserData::setHighScore(50), 50);
    EXPECT_EQ(UserData::getHighScore(), 50);
    EXPECT_EQ(UserData::setHighScore(51), 51);
}

TEST_F(UserDataTest, LevelZeroOrBelowIsStoredAsOne) {
    // A level of 0 thus means that none was ever set, since the setter raises 0 and -5 alike to 1.
    EXPECT_EQ(UserData::getLevel(), 0);
    for (int level : {0, -5}) {
        UserData::setLevel(level);
        EXPECT_EQ(UserData::getLevel(), 1);
    }
}

TEST_F(UserDataTest, SaveWritesTheSharedStoreToTheWritableDirectory) {
    UserData::setHighScore(1234);
    UserData::saveValueInt("PLAYER_CHRACTER_ID_KEY", 4);
    UserData::save();
    // A second object shares no memory with the shared store, so the values it finds must have
    // come from the file.
    DataEncrypt other;
    ASSERT_EQ(other.readFromDataFile(), 1);
    EXPECT_EQ(other.getIntegerForKey("highscore", 0), 1234);
    EXPECT_EQ(other.getIntegerForKey("PLAYER_CHRACTER_ID_KEY", 0), 4);
}

} // namespace
