// The user-data keys over DataEncrypt::share(); their names are part of the file format.
#include "persistence/UserData.h"

#include <algorithm>
#include <climits>
#include <string>

#include "persistence/DataEncrypt.h"

namespace {

// An absent key and a stored -1 read alike: both are replaced by the initial value.
int getIntWithWriteBack(const char* key, int initial) {
    DataEncrypt* store = DataEncrypt::share();
    // The fallback of -1 stands for "nothing stored", so this line cannot tell an absent key from
    // a stored -1. Any other value, negative ones included, goes back to the caller untouched.
    const int value = store->getIntegerForKey(key, -1);
    if (value != -1) return value;
    // After this write the next read of the same key returns early with the initial value. A
    // getter built on this helper can therefore change the store, though only in the cases that
    // read as -1.
    store->setIntegerForKey(key, initial);
    return initial;
}

// Joins prefix and number without padding: indexedKey("upgrade-", 3) gives "upgrade-3". Callers
// pass c_str() of the returned temporary, which lives until the end of the full expression, so the
// pointer holds for the whole store call but must not be kept beyond it.
std::string indexedKey(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

} // namespace

UserData::~UserData() = default;

int UserData::getHighScore() {
    return getIntWithWriteBack("highscore", 0);
}

// Goes through getHighScore(), so a fresh store first receives 0 and a score of 0 or less never
// replaces it. With a best of 50, a score of 50 returns 50 without a write, while 70 is stored and
// returned.
int UserData::setHighScore(int score) {
    const int best = getHighScore();
    if (score <= best) return best;
    DataEncrypt::share()->setIntegerForKey("highscore", score);
    return score;
}

// A 0 from here cannot come from setLevel(), which raises such values to 1; it normally means that
// no level has been set yet.
int UserData::getLevel() {
    return getIntWithWriteBack("level", 0);
}

void UserData::setLevel(int level) {
    DataEncrypt::share()->setIntegerForKey("level", level <= 0 ? 1 : level);
}

int UserData::getPoint() {
    return getIntWithWriteBack("POINT_KEY", 0);
}

void UserData::setPoint(int points) {
    DataEncrypt::share()->setIntegerForKey("POINT_KEY", points);
}

int UserData::getTime() {
    return getIntWithWriteBack("time_key", 0);
}

void UserData::setTime(int t) {
    DataEncrypt::share()->setIntegerForKey("time_key", t);
}

int UserData::getTartgetPoint() {
    return getIntWithWriteBack("TARGET_POINT_KEY", 0);
}

void UserData::setTartgetPoint(int p) {
    DataEncrypt::share()->setIntegerForKey("TARGET_POINT_KEY", p);
}

// Starts at 1, unlike the other write-back getters, which start at 0.
int UserData::getMissionMap() {
    return getIntWithWriteBack("map-mission", 1);
}

void UserData::setMissionMap(int m) {
    DataEncrypt::share()->setIntegerForKey("map-mission", m);
}

// The default is the four-letter text "NULL", not a null pointer, and it is not written back. A
// stored text "NULL" cannot be told from an absent key.
std::string UserData::getMapMissionPhase() {
    return DataEncrypt::share()->getStringForKey("map-mission-phase", "NULL");
}

void UserData::setMapMissionPhase(const std::string& text) {
    DataEncrypt::share()->setStringForKey("map-mission-phase", text);
}

int UserData::getGold() {
    return getIntWithWriteBack("gold-star", 0);
}

void UserData::setGold(int g) {
    DataEncrypt::share()->setIntegerForKey("gold-star", g);
}

void UserData::addGold(int d) {
    // Saturated, like every integer the store reads back.
    const long long sum = static_cast<long long>(getGold()) + d;
    // The sum is formed in 64 bits because an int addition could overflow: 2147483647 plus 1
    // becomes 2147483648 and is clamped back to 2147483647. The template argument is spelled out
    // since sum and the int limits differ in type, and after clamping the cast loses nothing.
    setGold(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

int UserData::getUpgradeLevel(int i) {
    return getIntWithWriteBack(indexedKey("upgrade-", i).c_str(), 0);
}

void UserData::setUpgradeLevel(int i, int level) {
    DataEncrypt::share()->setIntegerForKey(indexedKey("upgrade-", i).c_str(), level);
}

// Tests for >= 0 because setPetBuy() stores the index itself: pet 0 is stored as 0 and must count
// as bought. The -1 of an absent key is not written back, so asking leaves the store unchanged.
bool UserData::getPetBuy(int i) {
    return DataEncrypt::share()->getIntegerForKey(indexedKey("pet-", i).c_str(), -1) >= 0;
}

void UserData::setPetBuy(int i) {
    DataEncrypt::share()->setIntegerForKey(indexedKey("pet-", i).c_str(), i);
}

// Reads without write-back: -1 comes back while no pet has been chosen, and 0 is an ordinary
// index.
int UserData::getPetUse() {
    return DataEncrypt::share()->getIntegerForKey("pet-uesd", -1);
}

void UserData::setPetUse(int i) {
    DataEncrypt::share()->setIntegerForKey("pet-uesd", i);
}

// The caller's default is returned but not stored, so two callers with different defaults get
// different answers for the same absent key.
float UserData::getAchievement(int i, float defaultValue) {
    return DataEncrypt::share()->getFloatForKey(indexedKey("ACHIEVEMENT-", i).c_str(), defaultValue);
}

void UserData::setAchievement(int i, float value) {
    DataEncrypt::share()->setFloatForKey(indexedKey("ACHIEVEMENT-", i).c_str(), value);
}

std::string UserData::getValue(const char* key) {
    return DataEncrypt::share()->getStringForKey(key, "NULL");
}

void UserData::saveValue(const char* key, const std::string& text) {
    DataEncrypt::share()->setStringForKey(key, text);
}

int UserData::getValueInt(const char* key) {
    return DataEncrypt::share()->getIntegerForKey(key, 0);
}

void UserData::saveValueInt(const char* key, int n) {
    DataEncrypt::share()->setIntegerForKey(key, n);
}

void UserData::save() {
    DataEncrypt::share()->save();
}
