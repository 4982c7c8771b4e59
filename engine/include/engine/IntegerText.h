// Decimal integers in text, read as strtoll reads them: blanks and a sign may come first.
#pragma once

#include <optional>
#include <string>

namespace engine {

// The whole text is one number. Nothing when there is no number, something follows it, or it
// does not fit in 64 bits.
std::optional<long long> parseInteger(const std::string& text);
// The number the text starts with, whatever follows it. Nothing when there is none or it does
// not fit in 64 bits.
std::optional<long long> parseLeadingInteger(const std::string& text);

} // namespace engine
