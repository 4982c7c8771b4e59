// Input rules of the gateway.
#include "Validation.h"

namespace vornel::server {
namespace {

// Checks text from requests before it is used: names, passwords, scores, paging numbers and
// picture file names. The functions keep no state and work on bytes, independent of locale. Most
// refuse bad input outright, while parseClamped bends it into range or falls back to a default.
// The control characters meant here include the C1 range and the Unicode line and paragraph
// separators, which isValidName refuses after decoding.
bool isControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == 0x2028 || cp == 0x2029;
}

} // namespace

// Decodes the UTF-8 by hand, one code point per round. The length limit counts bytes, so 32 ASCII
// letters fit but only 16 two-byte ones.
bool isValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // The game's store reads a value of spaces alone back as empty.
    if (name.find_first_not_of(' ') == std::string_view::npos) return false;
    std::size_t i = 0;
    while (i < name.size()) {
        auto c = static_cast<unsigned char>(name[i]);
        std::uint32_t cp;
        std::size_t length;
        if (c < 0x80) {
            // The first byte gives the sequence length and the top bits of the code point. 0xc0
            // and 0xc1 are left out because they could only start overlong forms.
            cp = c, length = 1;
        } else if (c >= 0xc2 && c <= 0xdf) {
            cp = c & 0x1fu, length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            cp = c & 0x0fu, length = 3;
        } else if (c >= 0xf0 && c <= 0xf4) {
            cp = c & 0x07u, length = 4;
        } else {
            return false;
        }
        // Keeps the loop below from reading past the end when the last character is cut short.
        if (i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // Each following byte adds six bits: 0xc3 0xa9 gives 3, then 3 * 64 + 41 = 233,
            // U+00E9.
            cp = (cp << 6) | (next & 0x3fu);
        }
        // Refuses longer encodings of small values, so that one name has one byte form: 0xe0 0x80
        // 0xaf would be "/" again.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10ffff))) return false;
        if (cp >= 0xd800 && cp <= 0xdfff) return false;
        if (isControl(cp)) return false;
        i += length;
    }
    return true;
}

bool isValidPassword(std::string_view password) {
    return !password.empty() && password.size() <= kMaxPasswordBytes;
}

std::optional<std::int64_t> parseScore(std::string_view text) {
    // Ten digits cannot overflow 64 bits. Leading zeros pass within that length, so "0000000042"
    // is 42.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxScore) return std::nullopt;
    return value;
}

// Reads an optional sign and the digits after it and ignores the rest: "12abc" is 12, "abc" and
// "-" give the fallback. The clamp comes after the sign, so "-5" with low 1 gives 1.
std::int64_t parseClamped(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t fallback) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return fallback;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // With high 100, "99999" grows 9, 99, 999 and stays there, then clamps to 100; a long run
        // of digits cannot overflow.
        if (value < high) value = value * 10 + (text[i] - '0'); // stops growing once past the top
    }
    if (negative) value = -value;
    return value < low ? low : (value > high ? high : value);
}

bool isValidPictureName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    auto allowed = [](char c, bool first) {
        bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // No slash is allowed and no dot in front, so the name stays one path segment and can't be
        // ".." or a hidden file.
        return alnum || c == '_' || c == '-' || (!first && c == '.');
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!allowed(name[i], i == 0)) return false;
    }
    return name.ends_with(".png") || name.ends_with(".jpg");
}

} // namespace vornel::server
