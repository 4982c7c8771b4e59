// One row of the service's high-score table.
#pragma once

#include <string>

struct ScoreData {
    int rank = 0; // 1-based position in the service's list
    std::string username;
    int score = 0;
};
