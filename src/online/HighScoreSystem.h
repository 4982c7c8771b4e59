// The service's shared high-score table: sending the stored best score and fetching the first
// hundred rows for the listeners. Everything runs on the main thread.
#pragma once

#include "engine/Ref.h"
#include "online/HighScoreListener.h"
#include "online/ListenerList.h"

struct GatewayReply;

class HighScoreSystem : public engine::Ref {
public:
    // Created on first use, never released.
    static HighScoreSystem* system();

    // The stored best score under the account's name; nothing while there is no account yet
    // (asking for the account starts its creation).
    void pushHighscore();
    void pushHighScore(const char* username, int score);
    // Fetches the table; `tag` comes back with the rows.
    void getHighScore(int tag);
    void onResponse(const GatewayReply& reply);
    void onReceiveData(int status, int tag, ScoreData** entries, int count);

    void addListener(HighScoreListener* listener);
    void removeListener(HighScoreListener* listener);

    static constexpr int kTableLimit = 100;

private:
    HighScoreSystem() = default;
    ListenerList<HighScoreListener> _listeners;
};
