// What the Java host reports about the social network; every default does nothing.
#pragma once

class FacebookListener {
public:
    virtual void onLoginFinished(int code) { (void)code; }
    virtual void onPostAchievementFinished(const char* id, int code) {
        (void)id;
        (void)code;
    }
    virtual void onPostScoreFinished(int score, int code) {
        (void)score;
        (void)code;
    }
    virtual void onShowShareDialog(int code, const char* text) {
        (void)code;
        (void)text;
    }
    virtual ~FacebookListener() = default;
};
