// Labels: layout from font metrics at every change, the text picture rendered lazily when
// the label is first drawn after a change.
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BMFontConfiguration.h"
#include "FontFreeType.h"
#include "FontMap.h"
#include "TextLayout.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

// Places text as glyphs in node space and draws it, either from an outline font rendered into one
// picture or from a bitmap font's page, one quad per glyph. The init methods and the setters store
// their values and call relayout(), which rebuilds the glyph positions and content size and marks
// the picture dirty. rasterize() consumes those positions later, when draw() or getInkBox() finds
// the dirty flag set. A label without a usable font has no glyphs and draws nothing.
Label::Label() = default;

// Releases the two textures this label holds references to; _font and _bmfont come from get() and
// are not released here.
Label::~Label() {
    safeRelease(_picture);
    safeRelease(_page);
}

// Construction has two steps so that a failed init can delete the object and return null. On
// success the label is handed out autoreleased, so a caller that wants to keep it must retain it.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

// There is no separate system font path: the name is resolved by FontMap in initWithTTF() like a
// font file.
Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return createWithTTF(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithBMFont(const std::string& bmfontFile, const std::string& text,
                               TextHAlignment hAlignment, int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    if (!label->initWithBMFont(bmfontFile, text, hAlignment, maxLineWidth, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::create() {
    return createWithTTF("", FontMap::kFallbackFont, 12.0f);
}

bool Label::init() {
    return initWithTTF("", FontMap::kFallbackFont, 12.0f, Size::ZERO, TextHAlignment::LEFT,
                       TextVAlignment::TOP);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _fontFile = fontFile;
    // Written as a negated comparison so that NaN is raised to 1 as well as zero, negative and
    // small sizes.
    if (!(fontSize >= 1.0f)) {
        debugLog("Label: font size %.2f of \"%s\" raised to 1", static_cast<double>(fontSize),
                 fontFile.c_str());
        fontSize = 1.0f;
    }
    _fontSize = fontSize;
    _resolvedFont = FontMap::resolve(fontFile);
    // The font is fetched at a whole pixel size, so 12.5 uses 13, while _fontSize keeps the
    // requested value.
    const int pixels = static_cast<int>(std::lround(fontSize));
    _font = FontFreeType::get(_resolvedFont, pixels);
    // Tried once, and only if the fallback was not itself the font that just failed.
    if (!_font && _resolvedFont != FontMap::kFallbackFont) {
        debugLog("Label: \"%s\" is not usable; using DejaVu Sans", _resolvedFont.c_str());
        _resolvedFont = FontMap::kFallbackFont;
        _font = FontFreeType::get(_resolvedFont, pixels);
    }
    // Without any font the label stays empty (zero size) rather than failing its creator.
    _dimensions = Size(std::max(dimensions.width, 0.0f), std::max(dimensions.height, 0.0f));
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _text = text;
    relayout();
    return true;
}

bool Label::initWithBMFont(const std::string& bmfontFile, const std::string& text, TextHAlignment hAlignment,
                           int maxLineWidth, const Vec2& imageOffset) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _fontFile = bmfontFile;
    _bmfont = BMFontConfiguration::get(bmfontFile);
    // A missing configuration does not fail the init: relayout() then finds no font and leaves the
    // label without glyphs. If only the page image is missing, layout still works and draw() skips
    // the text.
    if (_bmfont) {
        _resolvedFont = _bmfont->getPageFile();
        _page = TextureCache::getInstance()->addImage(_bmfont->getPageFile());
        safeRetain(_page);
        _fontSize = static_cast<float>(_bmfont->getLineHeight());
    }
    _hAlignment = hAlignment;
    // Zero, or a negative value turned into zero, means no maximum width.
    _maxLineWidth = static_cast<float>(std::max(maxLineWidth, 0));
    _imageOffset = imageOffset;
    _text = text;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs neither a layout nor a new picture.
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Zero, also the result of a negative value, makes that axis follow the text.
    _dimensions = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    relayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(width, 0.0f);
    relayout();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _breakWithoutSpace = breakWithoutSpace;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, _vAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
}

// A fixed width takes precedence over the maximum line width; the result is 0 when neither is set.
float Label::wrapWidth() const {
    return _dimensions.width > 0.0f ? _dimensions.width : _maxLineWidth;
}

void Label::relayout() {
    _glyphs.clear();
    _lines.clear();
    // Set before any return, so even a layout without a font invalidates the old picture.
    _pictureDirty = true;
    TextMetrics metrics;
    float ascent = 0.0f;
    if (_font) {
        // The lambdas below capture plain pointers, which is enough because metrics is not used
        // after this call.
        FontFreeType* font = _font;
        _lineHeight = font->getLineHeight();
        ascent = font->getAscender();
        metrics.advance = [font](char32_t c) { return font->advance(c); };
        metrics.kerning = [font](char32_t a, char32_t b) { return font->kerning(a, b); };
    } else if (_bmfont) {
        const BMFontConfiguration* config = _bmfont;
        _lineHeight = static_cast<float>(config->getLineHeight());
        // Bitmap glyphs hang from the line's top by their own offsets.
        ascent = 0.0f;
        metrics.advance = [config](char32_t c) {
            const BMFontConfiguration::Glyph* g = config->glyph(c);
            // A character without a glyph takes no room, and draw() and getInkBox() skip it.
            return g ? static_cast<float>(g->xAdvance) : 0.0f;
        };
        metrics.kerning = [config](char32_t a, char32_t b) {
            return static_cast<float>(config->kerning(a, b));
        };
    } else {
        _lineHeight = 0.0f;
        setContentSize(_dimensions);
        return;
    }

    bool valid = true;
    const std::u32string codes = decodeUtf8(_text, &valid);
    if (!valid)
        debugLog("Label: text of %s is not valid UTF-8; bad bytes shown as U+FFFD", _fontFile.c_str());
    // Reports just the first missing glyph, to keep one text from flooding the log. Line breaks
    // are excluded because they are not drawn.
    if (_bmfont) {
        for (char32_t c : codes) {
            if (c != U'\n' && c != U'\r' && !_bmfont->glyph(c)) {
                debugLog("Label: bitmap font \"%s\" has no glyph U+%04X", _fontFile.c_str(),
                         static_cast<unsigned>(c));
                break;
            }
        }
    }
    std::vector<TextLine> lines;
    // Empty text leaves lines empty, so with automatic dimensions the label's size is zero.
    if (!_text.empty()) lines = layoutLines(codes, metrics, wrapWidth(), _breakWithoutSpace);

    float textWidth = 0.0f;
    for (const TextLine& line : lines) textWidth = std::max(textWidth, line.width);
    const float textHeight = _lineHeight * static_cast<float>(lines.size());
    // Each axis is settled separately: a fixed width can go with a height that grows with the
    // number of lines.
    const float width = _dimensions.width > 0.0f ? _dimensions.width : textWidth;
    const float height = _dimensions.height > 0.0f ? _dimensions.height : textHeight;

    // In a box 100 high with 40 of text, the first line's top is at 100 for TOP, 70 for CENTER and
    // 40 for BOTTOM. Text taller than the box makes the difference negative: CENTER then overflows
    // equally at both ends and BOTTOM overflows upwards.
    float top = height; // the first line's top, y up
    if (_vAlignment == TextVAlignment::CENTER) top -= (height - textHeight) / 2.0f;
    if (_vAlignment == TextVAlignment::BOTTOM) top -= height - textHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        _lines.push_back(line.width);
        float x = 0.0f;
        // Each line is aligned by its own width: 150 in a width of 200 starts at 25 when centred
        // and at 50 when right-aligned.
        if (_hAlignment == TextHAlignment::CENTER) x = (width - line.width) / 2.0f;
        if (_hAlignment == TextHAlignment::RIGHT) x = width - line.width;
        const float lineTop = top - _lineHeight * static_cast<float>(i);
        // Whole pixels keep the glyphs as crisp as FreeType hinted them.
        const float baseline = std::round(lineTop - ascent);
        for (const TextLine::Glyph& g : line.glyphs)
            _glyphs.push_back({g.code, std::round(x + g.x), baseline});
    }
    setContentSize(Size(width, height));
}

void Label::rasterize() {
    // Cleared first, so a picture that cannot be made is not tried again each frame but only after
    // the next relayout().
    _pictureDirty = false;
    safeRelease(_picture);
    _inkBox = Rect::ZERO;
    // Bitmap labels do not come here, since both callers handle _bmfont before they look at the
    // dirty flag.
    if (!_font || _glyphs.empty()) return;
    const int w = static_cast<int>(std::ceil(_contentSize.width));
    const int h = static_cast<int>(std::ceil(_contentSize.height));
    if (w <= 0 || h <= 0) return;
    // Stacked Vietnamese marks and descenders may leave the line box; keep them.
    const int margin = static_cast<int>(std::ceil(_lineHeight * 0.5f)) + 2;
    // Kept because draw() must shift the picture by the same amount. A line height of 20 gives 10
    // + 2 = 12 pixels on each side.
    _margin = static_cast<float>(margin);
    const int iw = w + 2 * margin;
    const int ih = h + 2 * margin;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih), 0);
    for (const PlacedGlyph& placed : _glyphs) {
        const FontFreeType::Glyph& g = _font->glyph(placed.code);
        if (g.coverage.empty()) continue;
        // The casts lose nothing, because relayout() has already rounded both positions to whole
        // pixels.
        const int left = margin + static_cast<int>(placed.x) + g.left;
        // Turns the upward baseline into a downward row: with h 20, margin 12, baseline 5 and
        // g.top 12, the glyph starts at row 12 + 15 - 12 = 15.
        const int topRow = margin + (h - static_cast<int>(placed.baseline)) - g.top;
        for (int y = 0; y < g.rows; ++y) {
            const int row = topRow + y;
            // Parts beyond the margin are cut off, which can happen when text overflows a fixed
            // box.
            if (row < 0 || row >= ih) continue;
            for (int x = 0; x < g.width; ++x) {
                const int col = left + x;
                if (col < 0 || col >= iw) continue;
                std::uint8_t& dst = coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(iw) +
                                             static_cast<std::size_t>(col)];
                // The stronger coverage wins where glyphs overlap, so shared edges do not add up
                // or wrap past 255.
                dst =
                    std::max(dst, g.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                                             static_cast<std::size_t>(x)]);
            }
        }
    }
    int minX = iw, minY = ih, maxX = -1, maxY = -1;
    // White everywhere, with the coverage as alpha, so the quad's colour in draw() tints the text
    // and the picture does not depend on it.
    std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
    for (int y = 0; y < ih; ++y) {
        for (int x = 0; x < iw; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(iw) + static_cast<std::size_t>(x);
            rgba[i * 4 + 3] = coverage[i];
            // Only pixels at least half covered count as ink, so faint antialiased edges do not
            // widen the box.
            if (coverage[i] >= 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX >= 0) {
        // Image rows run down from y = h + margin in node space.
        _inkBox = Rect(static_cast<float>(minX - margin), static_cast<float>(h + margin - (maxY + 1)),
                       static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1));
    }
    Image image;
    image.initWithRawData(iw, ih, std::move(rgba));
    auto* texture = new Texture2D();
    if (!texture->initWithImage(std::move(image))) {
        texture->release();
        return;
    }
    // Takes over the reference from new, hence no retain; the next rasterize() or the destructor
    // releases it.
    _picture = texture;
}

// For a bitmap font this joins the glyphs' rectangles on each call without looking at pixels. For
// an outline font it needs the picture, so it may render before the first draw.
Rect Label::getInkBox() {
    if (_bmfont) {
        Rect box;
        bool first = true;
        for (const PlacedGlyph& placed : _glyphs) {
            const BMFontConfiguration::Glyph* g = _bmfont->glyph(placed.code);
            if (!g || g->width == 0 || g->height == 0) continue;
            const Rect r(placed.x + static_cast<float>(g->xOffset),
                         placed.baseline - static_cast<float>(g->yOffset + g->height),
                         static_cast<float>(g->width), static_cast<float>(g->height));
            box = first ? r : box.unionWithRect(r);
            first = false;
        }
        return box;
    }
    if (_pictureDirty) rasterize();
    return _inkBox;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_glyphs.empty()) return;
    const Color3B node = getDisplayedColor();
    // Multiplies node and text colour, with 255 as one: 128 and 128 give 16384 / 255 = 64. Opacity
    // and text alpha combine in the same way.
    const Color4B color(static_cast<std::uint8_t>(node.r * _textColor.r / 255),
                        static_cast<std::uint8_t>(node.g * _textColor.g / 255),
                        static_cast<std::uint8_t>(node.b * _textColor.b / 255),
                        static_cast<std::uint8_t>(getDisplayedOpacity() * _textColor.a / 255));
    if (_bmfont) {
        if (!_page) return;
        TexturedQuad quad;
        quad.texture = _page;
        quad.color = color;
        for (const PlacedGlyph& placed : _glyphs) {
            const BMFontConfiguration::Glyph* g = _bmfont->glyph(placed.code);
            if (!g || g->width == 0 || g->height == 0) continue;
            // The image offset moves the glyph's source rectangle within the page, leaving its
            // place on screen unchanged.
            quad.textureRect =
                Rect(static_cast<float>(g->x) + _imageOffset.x, static_cast<float>(g->y) + _imageOffset.y,
                     static_cast<float>(g->width), static_cast<float>(g->height));
            // Here the baseline is the line's top and y points up, so the offset and height are
            // subtracted: top 32, offset 4 and height 20 put the bottom edge at 8.
            quad.destination = Rect(placed.x + static_cast<float>(g->xOffset),
                                    placed.baseline - static_cast<float>(g->yOffset + g->height),
                                    static_cast<float>(g->width), static_cast<float>(g->height));
            renderer.drawTexturedQuad(quad, nodeToWorld);
        }
        return;
    }
    if (_pictureDirty) rasterize();
    if (!_picture) return;
    TexturedQuad quad;
    quad.texture = _picture;
    quad.textureRect = Rect(0.0f, 0.0f, static_cast<float>(_picture->getPixelsWide()),
                            static_cast<float>(_picture->getPixelsHigh()));
    // Starting at minus the margin puts the text itself back inside the content box, with the
    // margin around it.
    quad.destination = Rect(-_margin, -_margin, quad.textureRect.size.width, quad.textureRect.size.height);
    quad.color = color;
    renderer.drawTexturedQuad(quad, nodeToWorld);
}

std::string Label::getDescription() const {
    char buffer[256];
    // The text is limited to 40 bytes, and snprintf cuts off whatever still exceeds the buffer, as
    // a long font path could.
    std::snprintf(buffer, sizeof buffer, "<Label | \"%.40s\" | font \"%s\" %.0f | tag %d | pos (%.2f, %.2f)>",
                  _text.c_str(), _fontFile.c_str(), static_cast<double>(_fontSize), _tag,
                  static_cast<double>(_position.x), static_cast<double>(_position.y));
    return buffer;
}

} // namespace engine
