// A bitmap font in the BMFont text format (.fnt): line height, baseline, one page picture and
// the glyph rectangles, offsets and advances, plus kerning pairs. Parsed once per file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

class BMFontConfiguration {
public:
    struct Glyph {
        // Pixels of the page picture, from its top-left corner.
        int x = 0, y = 0, width = 0, height = 0;
        // From the pen position and the top of the line, y down.
        int xOffset = 0, yOffset = 0;
        int xAdvance = 0;
    };

    // Cached per resolved path; null, with a log line, when the file is missing or has no
    // usable "common" line or glyphs.
    static const BMFontConfiguration* get(const std::string& fntFile);
    static void purgeAll();
    // Parses the text of a .fnt; false (and the reason in `error`) when it is unusable.
    bool parse(const std::string& text, std::string& error);

    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    // The page picture's path as the file names it, resolved beside the .fnt by get().
    const std::string& getPageFile() const { return _pageFile; }
    const Glyph* glyph(char32_t code) const;
    int kerning(char32_t left, char32_t right) const;
    std::size_t getGlyphCount() const { return _glyphs.size(); }

private:
    int _lineHeight = 0;
    int _base = 0;
    std::string _pageFile;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, int> _kernings;
};

} // namespace engine
