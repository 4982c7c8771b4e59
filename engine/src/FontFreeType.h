// A TrueType face at one pixel size through FreeType: line metrics, advances, kerning and
// rendered glyph coverage, cached per face. Used for measuring in every backend and for the
// pictures labels draw. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFreeType {
public:
    struct Glyph {
        float advance = 0.0f;
        // The coverage bitmap: `left` from the pen, `top` above the baseline, in pixels.
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> coverage; // rows × width, 0-255
    };

    // Shared per (file, pixel size) for the life of the process; null, with a log line, when
    // the file is not a font FreeType can open.
    static FontFreeType* get(const std::string& fontPath, int pixelSize);
    // Frees every cached face (the pointers handed out become invalid).
    static void purgeAll();

    ~FontFreeType();
    FontFreeType(const FontFreeType&) = delete;
    FontFreeType& operator=(const FontFreeType&) = delete;

    const std::string& getPath() const { return _path; }
    int getPixelSize() const { return _pixelSize; }
    // Pixels: ascender above the baseline, descender below it (positive), baseline to baseline.
    float getAscender() const { return _ascender; }
    float getDescender() const { return _descender; }
    float getLineHeight() const { return _lineHeight; }

    // Characters the face lacks come out as its missing-glyph box.
    const Glyph& glyph(char32_t code);
    float advance(char32_t code) { return glyph(code).advance; }
    float kerning(char32_t left, char32_t right);
    bool hasGlyph(char32_t code) const;

private:
    struct Face;
    FontFreeType(std::string path, int pixelSize, std::unique_ptr<Face> face);

    std::string _path;
    int _pixelSize;
    std::unique_ptr<Face> _face;
    float _ascender = 0.0f;
    float _descender = 0.0f;
    float _lineHeight = 0.0f;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

} // namespace engine
