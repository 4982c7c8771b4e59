// Fuzz target for the BMFont text reader, and the line layout a bitmap label runs on what it
// read: an accepted font has a line height, a page and glyphs with sane rectangles.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "BMFontConfiguration.h"
#include "TextLayout.h"
#include "engine/Log.h"

// The readers log every entry they skip; at fuzzing speed that is all the time would go to.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::BMFontConfiguration font;
    std::string error;
    if (!font.parse(text, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (font.getLineHeight() <= 0 || font.getPageFile().empty() || font.getGlyphCount() == 0)
        __builtin_trap();

    // The label's metrics, laid out over the font's own text.
    engine::TextMetrics metrics;
    metrics.advance = [&font](char32_t c) {
        const engine::BMFontConfiguration::Glyph* g = font.glyph(c);
        if (g && (g->width < 0 || g->height < 0 || g->x < 0 || g->y < 0)) __builtin_trap();
        return g ? static_cast<float>(g->xAdvance) : 0.0f;
    };
    metrics.kerning = [&font](char32_t a, char32_t b) { return static_cast<float>(font.kerning(a, b)); };
    const std::u32string codes = engine::decodeUtf8(text.substr(0, 256));
    for (float wrap : {0.0f, 100.0f}) {
        for (const engine::TextLine& line : engine::layoutLines(codes, metrics, wrap, wrap > 0.0f))
            if (std::isnan(line.width)) __builtin_trap();
    }
    return 0;
}
