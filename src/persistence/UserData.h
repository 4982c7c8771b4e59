// The player's progress in the encrypted store: one static operation per key and direction.
// Getters of counters write their initial value back when the key is absent; nothing reaches
// the file until save().
#pragma once

#include <string>

class UserData {
public:
    virtual ~UserData();

    static int getHighScore();
    // Stores score only when it beats the best so far; returns the best after the call.
    static int setHighScore(int score);

    static int getLevel();
    static void setLevel(int level); // stores 1 for any level <= 0

    static int getPoint();
    static void setPoint(int points);

    static int getTime();
    static void setTime(int t);

    static int getTartgetPoint();
    static void setTartgetPoint(int p);

    static int getMissionMap();
    static void setMissionMap(int m);

    static std::string getMapMissionPhase();
    static void setMapMissionPhase(const std::string& text);

    static int getGold();
    static void setGold(int g);
    static void addGold(int d);

    static int getUpgradeLevel(int i);
    static void setUpgradeLevel(int i, int level);

    static bool getPetBuy(int i);
    static void setPetBuy(int i);

    static int getPetUse();
    static void setPetUse(int i);

    static float getAchievement(int i, float defaultValue);
    static void setAchievement(int i, float value);

    // Any key: as text with default "NULL", or as int with default 0 (never written back).
    static std::string getValue(const char* key);
    static void saveValue(const char* key, const std::string& text);
    static int getValueInt(const char* key);
    static void saveValueInt(const char* key, int n);

    static void save();
};
