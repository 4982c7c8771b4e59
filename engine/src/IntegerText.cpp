/*
 * Turns text into a long long through one strtoll helper, whose flag decides whether characters
 * after the number make it fail.
 */
#include "engine/IntegerText.h"

#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

std::optional<long long> read(const std::string& text, bool whole) {
    // strtoll sets errno on overflow but never clears it.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || (whole && *end != '\0')) return std::nullopt;
    return value;
}

} // namespace

std::optional<long long> parseInteger(const std::string& text) {
    return read(text, true);
}

std::optional<long long> parseLeadingInteger(const std::string& text) {
    return read(text, false);
}

} // namespace engine
