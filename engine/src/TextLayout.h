// Line breaking and alignment shared by the TrueType and bitmap-font labels: UTF-8 text in,
// glyph pen positions per line out, measured with whatever font the label uses.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Invalid bytes become U+FFFD; `valid` (if given) tells whether any were found.
std::u32string decodeUtf8(const std::string& text, bool* valid = nullptr);

struct TextLine {
    struct Glyph {
        char32_t code = 0;
        float x = 0.0f; // pen position from the line's start
    };
    std::vector<Glyph> glyphs;
    float width = 0.0f; // pen position after the last glyph
};

struct TextMetrics {
    std::function<float(char32_t)> advance;
    // May be empty (no kerning).
    std::function<float(char32_t, char32_t)> kerning;
};

// Splits at '\n' and, when wrapWidth > 0, wraps greedily: at the last space that fits (the
// space is dropped), or between characters when a word is wider than the line (or always,
// with breakWithoutSpace).
std::vector<TextLine> layoutLines(const std::u32string& text, const TextMetrics& metrics, float wrapWidth,
                                  bool breakWithoutSpace);

} // namespace engine
