// What the gateway accepts from a query, before anything reaches the store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornel::server {

constexpr std::size_t kMaxNameBytes = 32;
constexpr std::size_t kMaxPasswordBytes = 128;
constexpr std::size_t kMaxRequestBytes = 4096;
constexpr std::int64_t kMaxScore = 536870911; // the client's masked integers hold no more

// 1 … 32 bytes of valid UTF-8 (shortest forms, no surrogates) without control characters, not
// spaces alone.
bool isValidName(std::string_view name);
bool isValidPassword(std::string_view password);
// Decimal digits only, 0 … kMaxScore.
std::optional<std::int64_t> parseScore(std::string_view text);
// Leading decimal digits (as the client's own reader), clamped to [low, high]; `fallback` when none.
std::int64_t parseClamped(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t fallback);
// A promotion picture's file name: [A-Za-z0-9_-][A-Za-z0-9._-]{0,63} ending ".png" or ".jpg".
bool isValidPictureName(std::string_view name);

} // namespace vornel::server
