// Told when the service's high-score table has arrived (or could not be fetched).
#pragma once

#include "online/ScoreData.h"

class HighScoreListener {
public:
    virtual ~HighScoreListener() = default;
    // status 1: `count` entries, valid only during the call (copy what you keep); status −1:
    // the fetch failed, entries null and tag and count −1.
    virtual void onReceiveData(int status, int tag, ScoreData** entries, int count) {
        (void)status;
        (void)tag;
        (void)entries;
        (void)count;
    }
};
