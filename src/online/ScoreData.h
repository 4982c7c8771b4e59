// One row of the service's high-score table.
#pragma once

#include <string>

// The members keep the order of a row (rank, name, score), which callers initialise by.
struct ScoreData { // NOLINT(clang-analyzer-optin.performance.Padding)
    int rank = 0;  // 1-based position in the service's list
    std::string username;
    int score = 0;
};
