// Text on screen: TrueType labels (FreeType; the game's font names resolve through the
// resources' font map) and bitmap-font labels (BMFont text .fnt). UTF-8 text, line breaks,
// an optional box with horizontal and vertical alignment. The content size is measured
// from the font's real metrics in every backend: widest line × (lines × line height), or
// the box when one is set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Texture2D;
class FontFreeType;
class BMFontConfiguration;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `fontFile` is a name of the font map, a TTF in the search paths or an absolute path.
    // `fontSize` is in design units (pixels of the text picture). A zero `dimensions` means
    // no box: the label is as large as its text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // The same for a font given by name.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // `maxLineWidth` 0: no wrapping. `imageOffset` shifts every glyph's page rectangle.
    static Label* createWithBMFont(const std::string& bmfontFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // An empty TrueType label in the fallback font at size 12.
    static Label* create();
    ~Label() override;

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithBMFont(const std::string& bmfontFile, const std::string& text, TextHAlignment hAlignment,
                        int maxLineWidth, const Vec2& imageOffset);
    NodeKind getKind() const override { return NodeKind::Label; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    bool isBitmapFont() const { return _bmfont != nullptr; }

    // The glyphs' fill colour (TrueType; white by default). The node colour and opacity
    // multiply it, for both kinds.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    // Wrapping without a box (bitmap fonts); the box width wins when both are set.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // TrueType: the file the name resolved to and the size. Bitmap: the .fnt as given.
    const std::string& getFontFile() const { return _fontFile; }
    const std::string& getResolvedFontPath() const { return _resolvedFont; }
    float getFontSize() const { return _fontSize; }
    float getLineHeight() const { return _lineHeight; }

    // Where the glyphs' ink lies, in node space (the tight box of the drawn pixels of a
    // TrueType label; the glyph rectangles of a bitmap one). Zero for an empty label.
    Rect getInkBox();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override;

    Label();

private:
    struct PlacedGlyph {
        char32_t code;
        float x;        // left of the pen, node space
        float baseline; // node space, y up
    };
    void relayout();
    void rasterize();
    float wrapWidth() const;

    std::string _text;
    std::string _fontFile;
    std::string _resolvedFont;
    float _fontSize = 12.0f;
    FontFreeType* _font = nullptr;                // shared cache entry
    const BMFontConfiguration* _bmfont = nullptr; // shared cache entry
    Texture2D* _page = nullptr;                   // bitmap page, retained
    Vec2 _imageOffset;
    Color4B _textColor = Color4B::WHITE;
    Size _dimensions;
    float _maxLineWidth = 0.0f;
    bool _breakWithoutSpace = false;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _lineHeight = 0.0f;

    std::vector<float> _lines; // widths
    std::vector<PlacedGlyph> _glyphs;
    // TrueType picture of the text, margin included (marks stick out of the line box).
    Texture2D* _picture = nullptr; // retained
    bool _pictureDirty = true;
    float _margin = 0.0f;
    Rect _inkBox;
};

} // namespace engine
