// UTF-8 / UTF-16 / modified UTF-8 conversions for strings that cross into the JVM.
#include "engine/JniStringConversion.h"

namespace engine {

namespace {

// Converts text between UTF-8, UTF-16 and the JVM's modified UTF-8, with UTF-16 units as the
// meeting point for the modified form. Decoding loops take one code point or unit at a time and
// hand it to an append helper that writes the target encoding. The conversions do not fail:
// ill-formed input becomes U+FFFD and reading goes on, while isModifiedUtf8() is the one that
// rejects. Nothing here keeps state between calls.
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Reads one code point at `i` and advances past it. Ill-formed input yields U+FFFD and
// advances over the maximal subpart (the lead byte and the continuation bytes that were
// still possible), the way every conforming decoder counts replacements.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    // Needs i < text.size(). At least this byte is consumed, which is what lets the callers' loops
    // end.
    const auto lead = static_cast<unsigned char>(text[i]);
    ++i;
    if (lead < 0x80) return lead;

    int length = 0;
    // Only the second byte has a range that depends on the lead. For E0 80 the minimum is A0, so
    // E0 gives one U+FFFD and 80, read next as a lead, gives another.
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) secondMin = 0xA0; // overlong below U+0800
        if (lead == 0xED) secondMax = 0x9F; // surrogates are not characters
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) secondMin = 0x90; // overlong below U+10000
        if (lead == 0xF4) secondMax = 0x8F; // past U+10FFFF
    } else {
        return kReplacement; // a continuation byte, C0, C1 or F5..FF
    }

    for (int k = 1; k < length; ++k) {
        if (i >= text.size()) return kReplacement;
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool fits = k == 1 ? (byte >= secondMin && byte <= secondMax) : isContinuation(byte);
        // The byte that does not fit is left unread because it may start a character: E2 41 gives
        // U+FFFD and then "A".
        if (!fits) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
        ++i;
    }
    return value;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The 20 bits left after the subtraction are split in halves: U+1F600 leaves 0xF600,
        // giving D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// One UTF-16 unit in modified UTF-8: at most three bytes, and never a 0 byte.
void appendModifiedUnit(std::string& out, char16_t unit) {
    // Zero is kept out of the one-byte form and falls to the next branch as C0 80, so the result
    // can be used as a C string. Surrogates take three bytes each: D83D becomes ED A0 BD.
    if (unit != 0 && unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) appendUtf16(out, decodeUtf8(utf8, i));
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // Reverses appendUtf16(): D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra ++i skips the low half.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // A surrogate without its partner has no UTF-8 form.
            unit = kReplacement;
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::string utf8ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    // Working by unit is what turns a character above U+FFFF into two three-byte groups, six bytes
    // instead of four.
    for (char16_t unit : utf8ToUtf16(utf8)) appendModifiedUnit(out, unit);
    return out;
}

std::string modifiedUtf8ToUtf8(std::string_view modifiedUtf8) {
    // Modified UTF-8 is UTF-8 over UTF-16 units (plus C0 80 for U+0000): read the units
    // structurally, then pair the surrogates as UTF-16 does.
    std::u16string units;
    units.reserve(modifiedUtf8.size());
    const std::size_t n = modifiedUtf8.size();
    for (std::size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(modifiedUtf8[i]);
        if (lead < 0x80) {
            units += static_cast<char16_t>(lead);
            ++i;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < n && isContinuation(modifiedUtf8[i + 1])) {
            units += static_cast<char16_t>(((lead & 0x1F) << 6) | (modifiedUtf8[i + 1] & 0x3F));
            i += 2;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < n && isContinuation(modifiedUtf8[i + 1]) &&
                   isContinuation(modifiedUtf8[i + 2])) {
            units += static_cast<char16_t>(((lead & 0x0F) << 12) | ((modifiedUtf8[i + 1] & 0x3F) << 6) |
                                           (modifiedUtf8[i + 2] & 0x3F));
            i += 3;
        } else {
            // One U+FFFD per unusable byte, unlike decodeUtf8(). A four-byte form such as F0 9F 98
            // 80 has no place in this encoding and gives four of them.
            units += static_cast<char16_t>(kReplacement);
            ++i;
        }
    }
    return utf16ToUtf8(units);
}

// Tests the byte structure alone: sequences of one to three bytes, each complete, and no raw zero.
// C0 80 passes, and so does empty input.
bool isModifiedUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int continuation = 0;
        if (lead == 0) return false;
        if (lead < 0x80)
            continuation = 0;
        else if ((lead & 0xE0) == 0xC0)
            continuation = 1;
        else if ((lead & 0xF0) == 0xE0)
            continuation = 2;
        else
            return false; // a stray continuation byte, or a 4-byte form
        ++i;
        for (int k = 0; k < continuation; ++k, ++i) {
            if (i >= bytes.size() || !isContinuation(bytes[i])) return false;
        }
    }
    return true;
}

// Well-formed text comes back byte for byte. Each ill-formed part becomes EF BF BD, so the result
// can be longer than the input.
std::string sanitizeUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) appendUtf8(out, decodeUtf8(utf8, i));
    return out;
}

} // namespace engine
