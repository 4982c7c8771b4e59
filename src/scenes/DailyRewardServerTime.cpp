// DailyReward's reading of the server's time reply, kept apart from the dialog and the engine
// so that it builds alone (its fuzzer links nothing else).
#include "scenes/DailyReward.h"

#include <cctype>

std::optional<std::int64_t> DailyReward::readServerTime(const std::string& body) {
    std::size_t at = 0;
    while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) ++at;
    bool negative = false;
    if (at < body.size() && (body[at] == '+' || body[at] == '-')) negative = body[at++] == '-';
    if (at >= body.size() || !std::isdigit(static_cast<unsigned char>(body[at]))) return std::nullopt;
    std::int64_t value = 0;
    for (; at < body.size() && std::isdigit(static_cast<unsigned char>(body[at])); ++at) {
        value = value * 10 + (body[at] - '0');
        if (value > kLatestServerTime) return std::nullopt; // also keeps the sum from overflowing
    }
    if (negative && value != 0) return std::nullopt;
    return value;
}
