// UTF-8 decoding and greedy line breaking for labels.
#include "TextLayout.h"

namespace engine {

// Turns text bytes into code points, then code points into lines of pen positions. Decoding never
// fails outright: a bad byte becomes a replacement character, so layout still has something to
// place. Layout puts each glyph on the current line first and measures afterwards; on overflow it
// cuts the line, stores it and places the leftover glyphs again on a new one. Widths and kerning
// come from the caller's callbacks, so no font is known here.
std::u32string decodeUtf8(const std::string& text, bool* valid) {
    std::u32string out;
    out.reserve(text.size());
    bool ok = true;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            ok = false;
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool good = i + static_cast<std::size_t>(extra) < n;
        for (int k = 1; good && k <= extra; ++k) {
            const unsigned char cc = p[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                good = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
            code = (code << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of continuation bytes, so C0 80, which decodes to 0 with
        // one extra byte, fails against 0x80.
        if (good && (code < kMin[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            good = false;
        if (!good) {
            ok = false;
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so the next byte gets its own chance: E2 41 yields
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    if (valid) *valid = ok;
    return out;
}

namespace {

void finishLine(std::vector<TextLine>& lines, TextLine& line) {
    lines.push_back(std::move(line));
    // A moved-from line would keep its old width, so it is reset explicitly.
    line = TextLine();
}

} // namespace

std::vector<TextLine> layoutLines(const std::u32string& text, const TextMetrics& metrics, float wrapWidth,
                                  bool breakWithoutSpace) {
    std::vector<TextLine> lines;
    TextLine line;
    char32_t previous = 0;
    auto place = [&](char32_t code) {
        float x = line.width;
        if (previous != 0 && metrics.kerning) x += metrics.kerning(previous, code);
        line.glyphs.push_back({code, x});
        line.width = x + metrics.advance(code);
        previous = code;
    };
    // Re-measures the glyphs from `from` on as the start of a fresh line.
    auto carryOver = [&](const std::vector<TextLine::Glyph>& rest) {
        previous = 0;
        for (const TextLine::Glyph& g : rest) place(g.code);
    };

    for (char32_t code : text) {
        if (code == U'\n') {
            finishLine(lines, line);
            previous = 0;
            continue;
        }
        if (code == U'\r') continue;
        place(code);
        // A line with a single glyph is left alone even if too wide; breaking before it would only
        // produce an empty line.
        if (wrapWidth <= 0.0f || line.width <= wrapWidth || line.glyphs.size() <= 1) continue;
        if (code == U' ') {
            // A space that overflows ends the line and disappears.
            line.glyphs.pop_back();
            line.width =
                line.glyphs.empty() ? 0.0f : line.glyphs.back().x + metrics.advance(line.glyphs.back().code);
            finishLine(lines, line);
            previous = 0;
            continue;
        }
        std::size_t breakAt = line.glyphs.size() - 1; // before the glyph just placed
        bool atSpace = false;
        if (!breakWithoutSpace) {
            // With glyphs 10 wide and wrapWidth 50, "ab cde" overflows at 'e': the space at index
            // 2 is found, "ab" is stored with width 20 and "cde" is carried over.
            for (std::size_t i = line.glyphs.size() - 1; i-- > 0;) {
                if (line.glyphs[i].code == U' ') {
                    breakAt = i;
                    atSpace = true;
                    break;
                }
            }
        }
        std::vector<TextLine::Glyph> rest(line.glyphs.begin() +
                                              static_cast<std::ptrdiff_t>(breakAt + (atSpace ? 1 : 0)),
                                          line.glyphs.end());
        line.glyphs.resize(breakAt);
        line.width =
            line.glyphs.empty() ? 0.0f : line.glyphs.back().x + metrics.advance(line.glyphs.back().code);
        finishLine(lines, line);
        carryOver(rest);
    }
    // The last line is stored even when empty, so empty text gives one line and a trailing '\n'
    // adds an empty one.
    finishLine(lines, line);
    return lines;
}

} // namespace engine
