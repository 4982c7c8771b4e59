// Labels: the measured size against the drawn glyphs, Vietnamese coverage, alignment in a
// box, font-name resolution through the font map, and bitmap fonts.
#include "RenderFixture.h"

#include <algorithm>
#include <filesystem>

#include "FontFreeType.h"
#include "FontMap.h"
#include "TextLayout.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace render_test {
namespace {

using engine::Label;
using engine::Rect;
using engine::Scene;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Exercises labels in two ways: by reading what they report about themselves, and by drawing them
// off screen and looking at the pixels. The TrueType tests work on a font map that set-up writes
// into the harness's folder, so the game's font names lead to installed DejaVu files. The first
// test ties the reported ink box to the drawn pixels, and the alignment and wrapping tests then
// rely on that box without drawing. The bitmap tests write their own small font and page before
// creating a label. Log captures check that fallbacks and damaged input are reported.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Gives each TrueType test a font map of three entries, two that lead to fonts and one whose file
// does not exist, and offers pixel measurements of a captured frame.
class LabelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The map has to be on disk before a test creates its first label, since the tests name
        // their fonts by these keys.
        engine::ValueMap map;
        map["UVNBaiSau_R.TTF"] = kDejaVu;
        map["UVNHollen.TTF"] = kDejaVuBold;
        map["Gone.TTF"] = "/nowhere/Gone.ttf";
        std::error_code ignored;
        // The error_code overload reports failure through its argument instead of throwing, and a
        // folder that already exists is no error.
        std::filesystem::create_directories(harness.tempDir() + "fonts", ignored);
        engine::FileUtils::getInstance()->writeToFile(map, harness.tempDir() + "fonts/fontmap.plist");
    }

    // The box around the pixels brighter than the background, in design points (y up).
    static Rect inkOf(const Image& frame, int threshold = 40) {
        // The minimums start beyond the last pixel and the maximums before the first, so the first
        // bright pixel sets all four. If none is found, maxX stays −1, which is how an empty frame
        // is told apart below.
        int minX = frame.getWidth(), minY = frame.getHeight(), maxX = -1, maxY = -1;
        for (int y = 0; y < frame.getHeight(); ++y) {
            for (int x = 0; x < frame.getWidth(); ++x) {
                // Only the red byte of each RGBA pixel is read, which is enough for grey text on
                // black; pure green or blue ink would go unseen. Pixels at or below the threshold,
                // such as faint antialiased edges, do not count.
                if (frame.getData()[static_cast<std::size_t>((y * frame.getWidth() + x) * 4)] <= threshold)
                    continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        if (maxX < 0) return Rect::ZERO;
        // Image rows run downwards while design points run upwards, so the lowest row gives the
        // rectangle's y. In a 240-row frame, ink in rows 100 to 109 gives y = 240 − 1 − 109 = 130
        // and height 10, the +1 counting both end rows.
        return Rect(static_cast<float>(minX), static_cast<float>(frame.getHeight() - 1 - maxY),
                    static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1));
    }

    // Takes the largest red byte by stepping four bytes a pixel. Glyph edges are blended with the
    // background, so only the maximum shows the full text colour.
    static int brightest(const Image& frame) {
        int best = 0;
        for (std::size_t i = 0; i < frame.getData().size(); i += 4)
            best = std::max<int>(best, frame.getData()[i]);
        return best;
    }
};

TEST_F(LabelTest, MeasuredSizeMatchesTheDrawnGlyphs) {
    struct Case {
        const char* text;
        const char* font;
        float size;
        // Cases that leave this out get 0 and must stay within a point of the box. The 0.25 given
        // with size 34 allows 8.5 points more at the top.
        float above = 0.0f; // how far above the box marks may reach, in ems
    } const cases[] = {
        {"Tap left side", "UVNBaiSau_R.TTF", 28},
        {"Đánh giá sau", "UVNBaiSau_R.TTF", 28},
        // Stacked marks on capitals rise above the font's ascender; they must not be cut off.
        {"ĐỔI NGƯỜI", "UVNHollen.TTF", 34, 0.25f},
        {"Hướng Dẫn", "UVNBaiSau_R.TTF", 36},
        {"Play\nChơi ngay", "UVNBaiSau_R.TTF", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scene* scene = Scene::create();
        Label* label = Label::createWithTTF(c.text, c.font, c.size);
        ASSERT_NE(label, nullptr);
        // A grey of 117 is well above inkOf's threshold of 40, so solid strokes count as ink, and
        // far enough from 255 that untinted white glyphs would fail the colour check.
        label->setColor(engine::Color3B(117, 117, 117));
        label->setPosition(160, 120);
        scene->addChild(label);
        const Image frame = frameOf(scene);

        const Size size = label->getContentSize();
        // The label sits in the middle of the 320 × 240 frame with its anchor at its centre, so
        // its box reaches half its size to each side of (160, 120).
        const Rect box(160 - size.width / 2, 120 - size.height / 2, size.width, size.height);
        const Rect drawn = inkOf(frame);
        // The glyphs fill the measured box: ink within it, as wide as it but for the side
        // bearings, and as high as the lines but for the room above and below the letters.
        EXPECT_GE(drawn.getMinX(), box.getMinX() - 1);
        EXPECT_LE(drawn.getMaxX(), box.getMaxX() + 1);
        EXPECT_GE(drawn.getMinY(), box.getMinY() - 1);
        EXPECT_LE(drawn.getMaxY(), box.getMaxY() + 1 + c.above * c.size);
        EXPECT_GE(drawn.size.width, size.width - 0.15f * c.size - 1);
        // The slack grows with the lines: two lines at size 24 may fall short by 0.45 × 24 × 2 =
        // 21.6 points, while one line at 28 may lack 12.6.
        EXPECT_GE(drawn.size.height, size.height - 0.45f * c.size * label->getStringNumLines());
        // The ink box the label reports is where the pixels are.
        const Rect ink = label->getInkBox();
        // (A box of odd width puts the picture half a pixel off the grid.)
        EXPECT_NEAR(box.getMinX() + ink.getMinX(), drawn.getMinX(), 2.0f);
        // The ink box is relative to the label's own lower left corner, so the box's origin is
        // added before comparing it with frame positions.
        EXPECT_NEAR(box.getMinY() + ink.getMinY(), drawn.getMinY(), 2.0f);
        EXPECT_NEAR(ink.size.width, drawn.size.width, 2.0f);
        EXPECT_NEAR(ink.size.height, drawn.size.height, 2.0f);
        // The node colour tints the white glyphs.
        EXPECT_NEAR(brightest(frame), 117, 3);
    }
}

// Decodes each text to code points and asks both fonts for every one. The fonts are opened by
// path, so the font map plays no part, and a failure names the file and the code point in hex.
TEST_F(LabelTest, TheFontsCoverEveryVietnameseText) {
    const char* texts[] = {"Bạn có thể dánh giá game này ko?",
                           "Đóng Đánh giá Đánh giá sau",
                           "Chơi Hướng Dẫn",
                           "ĐIỂM CAO ĐỔI NGƯỜI THÀNH TÍCH",
                           "Chạm nửa trái điện thoại để nhảy",
                           "Chạm hoặc giữ bên phải để bắn",
                           "Đạn đập lại khi va vào cạnh điện thoại",
                           "Nhảy để tránh đạn đập lại",
                           "Xong rồi. Chơi ngay thôi",
                           "Quà Tặng TẠM DỪNG Thất bại",
                           "Điểm: Đăng nhập mỗi ngày để nhận Quà",
                           "TIP : Bắn 2-3 phát 1 lúc thôi nhé"};
    for (const std::string& path : {kDejaVu, kDejaVuBold}) {
        engine::FontFreeType* font = engine::FontFreeType::get(path, 30);
        // A font that cannot be opened ends the test here, before the pointer is used.
        ASSERT_NE(font, nullptr) << path;
        for (const char* text : texts)
            for (char32_t c : engine::decodeUtf8(text))
                EXPECT_TRUE(font->hasGlyph(c)) << path << " lacks U+" << std::hex << static_cast<unsigned>(c);
    }
}

// Runs all nine pairs of horizontal and vertical alignment and compares the free margins around
// the ink. Nothing is drawn.
TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    } const cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP},      {TextHAlignment::CENTER, TextVAlignment::TOP},
        {TextHAlignment::RIGHT, TextVAlignment::TOP},     {TextHAlignment::LEFT, TextVAlignment::CENTER},
        {TextHAlignment::CENTER, TextVAlignment::CENTER}, {TextHAlignment::RIGHT, TextVAlignment::CENTER},
        {TextHAlignment::LEFT, TextVAlignment::BOTTOM},   {TextHAlignment::CENTER, TextVAlignment::BOTTOM},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        Label* label = Label::createWithTTF("Xong", "UVNBaiSau_R.TTF", 30, Size(300, 120), c.h, c.v);
        // Given dimensions are the content size, however little of them the text fills.
        EXPECT_EQ(label->getContentSize(), Size(300, 120));
        const Rect ink = label->getInkBox();
        // Margins from the ink to each edge of the 300 × 120 box. Ink from x 2 to 70, for example,
        // leaves 2 on the left and 230 on the right.
        const float left = ink.getMinX(), right = 300 - ink.getMaxX();
        const float below = ink.getMinY(), above = 120 - ink.getMaxY();
        // Within a side bearing of the edge; centred ones within a pixel or two of even.
        const float bearing = 4.0f;
        // The ink lies inside its line, so a line flush with the top or bottom edge leaves less
        // than this room between ink and edge. With a line height of 35 and ink 22 high, that
        // would be 13 points.
        const float lineRoom = label->getLineHeight() - ink.size.height; // above and below the letters
        switch (c.h) {
        case TextHAlignment::LEFT:
            EXPECT_LT(left, bearing);
            break;
        case TextHAlignment::RIGHT:
            EXPECT_LT(right, bearing);
            break;
        case TextHAlignment::CENTER:
            // The difference is not exactly 0 because the first and last letters can have unequal
            // side bearings.
            EXPECT_NEAR(left, right, 3.0f);
            break;
        }
        switch (c.v) {
        case TextVAlignment::TOP:
            EXPECT_LT(above, lineRoom);
            break;
        case TextVAlignment::BOTTOM:
            EXPECT_LT(below, lineRoom);
            break;
        case TextVAlignment::CENTER:
            // Centring applies to the line, not the ink: the two margins differ by as much as the
            // room above the letters differs from the room below, which cannot exceed lineRoom.
            EXPECT_NEAR(above, below, lineRoom);
            break;
        }
    }
}

TEST_F(LabelTest, LinesAndTheEmptyTextMeasureByLineHeight) {
    Label* label = Label::createWithTTF("one\ntwo\nthree", "UVNBaiSau_R.TTF", 20);
    const float lineHeight = label->getLineHeight();
    EXPECT_GT(lineHeight, 20.0f);
    EXPECT_EQ(label->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 3 * lineHeight);
    // The widest line sets the width. Since "three" is the widest of the three words, the label
    // must measure the same when it holds that word alone.
    const float widest = label->getContentSize().width;
    label->setString("three");
    EXPECT_FLOAT_EQ(label->getContentSize().width, widest);
    EXPECT_FLOAT_EQ(label->getContentSize().height, lineHeight);
    label->setString("");
    // Empty text collapses to zero in both directions and does not keep the height of one line.
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    // A box wraps the text at its width and keeps its own size.
    label->setDimensions(90, 0);
    label->setString("Chạm nửa trái điện thoại để nhảy");
    EXPECT_GT(label->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 90);
    // The reported width is fixed at 90 whatever the text does, so the ink is checked too: no line
    // may run past the edge by more than a point.
    EXPECT_LE(label->getInkBox().getMaxX(), 90 + 1);
}

// A mapped name resolves bare or with its folder in front, and a full path to an existing font is
// used as it stands.
TEST_F(LabelTest, FontNamesResolveThroughTheFontMap) {
    engine::LogCapture log;
    EXPECT_EQ(Label::createWithTTF("a", "UVNHollen.TTF", 20)->getResolvedFontPath(), kDejaVuBold);
    EXPECT_EQ(Label::createWithTTF("a", "fonts/UVNHollen.TTF", 20)->getResolvedFontPath(), kDejaVuBold);
    EXPECT_EQ(Label::createWithTTF("a", kDejaVuBold, 20)->getResolvedFontPath(), kDejaVuBold);
    EXPECT_FALSE(log.contains("no font"));
    // Unknown names and mappings to missing files fall back, saying so.
    for (const char* name : {"Unknown.TTF", "Gone.TTF"}) {
        // Cleared for each name, so that the message for the first cannot satisfy the check for
        // the second.
        log.clear();
        Label* label = Label::createWithTTF("a", name, 20);
        EXPECT_EQ(label->getResolvedFontPath(), engine::FontMap::kFallbackFont) << name;
        // A width above zero shows that the fallback font really supplies the glyph, beyond its
        // path being reported.
        EXPECT_GT(label->getContentSize().width, 0.0f) << name;
        EXPECT_TRUE(log.contains("no font")) << name;
    }
}

TEST_F(LabelTest, BadUtf8IsShownAsReplacementCharacters) {
    engine::LogCapture log;
    // C3 opens a two-byte sequence but "(" cannot continue it, and FF occurs nowhere in UTF-8. The
    // label must still be created and have a width.
    Label* label = Label::createWithTTF(std::string("ok\xC3(\xFF"), "UVNBaiSau_R.TTF", 20);
    EXPECT_GT(label->getContentSize().width, 0.0f);
    EXPECT_TRUE(log.contains("not valid UTF-8"));
    struct Case {
        const char* bytes;
        std::u32string expected;
    } const cases[] = {
        {"Đà", U"Đà"},
        {"\xE1\xBB\x95", U"\u1ED5"}, // ổ, three bytes
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},                   // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\x80z", U"\uFFFDz"},
    };
    // Bad bytes cost one U+FFFD each here, and decoding resumes at the next byte, so the z after a
    // stray 80 survives. For a good sequence, E1 BB 95 carries the bits 1, 3B and 15, which join
    // as 1000 + EC0 + 15 = 1ED5 in hex.
    for (const Case& c : cases) EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected) << c.bytes;
}

// Supplies a font small enough to work out by hand. The rectangles painted by writeFont and the
// char lines of kFont describe the same page, so a change to one needs the same change in the
// other.
class LabelBitmapTest : public RenderFixture {
protected:
    // A 64 × 32 page: glyph 'A' red at (0,0) 10 × 14, 'B' blue at (16,0) 10 × 14.
    void writeFont(const std::string& fnt) {
        // All bytes start at zero, so everything outside the two glyphs is transparent.
        std::vector<std::uint8_t> rgba(64 * 32 * 4, 0);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 10; ++x) {
                std::uint8_t* a = &rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
                a[0] = 255, a[3] = 255;
                // B uses the same loop shifted 16 pixels right: its first pixel in row 1 starts at
                // byte (64 + 0 + 16) × 4 = 320.
                std::uint8_t* b = &rgba[static_cast<std::size_t>((y * 64 + x + 16) * 4)];
                b[2] = 255, b[3] = 255;
            }
        }
        Image page;
        page.initWithRawData(64, 32, std::move(rgba));
        // The picture's name has to match the file given in the font's page line.
        picture("tiny.png", page);
        harness.writeFile("tiny.fnt", fnt);
    }
    // Offsets run right and down from the pen and the line's top. The space has no picture, only
    // an advance of 6, and the kerning applies to A followed directly by B.
    static constexpr const char* kFont =
        "info face=\"Tiny\" size=20\n"
        "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
        "page id=0 file=\"tiny.png\"\n"
        "chars count=3\n"
        "char id=65 x=0 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
        "char id=66 x=16 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
        "kernings count=1\n"
        "kerning first=65 second=66 amount=-2\n";
};

TEST_F(LabelBitmapTest, GlyphsComeFromThePageWithAdvancesAndKerning) {
    writeFont(kFont);
    Scene* scene = Scene::create();
    Label* label = Label::createWithBMFont("tiny.fnt", "AB A");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isBitmapFont());
    // 12, then B kerned by −2 (10 + 12), a space of 6, and A's 12.
    EXPECT_EQ(label->getContentSize(), Size(40, 20));
    // With the anchor at the lower left corner, the box spans x 50 to 90 and y 50 to 70, so glyph
    // positions can be added straight to 50.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(50, 50);
    scene->addChild(label);
    const Image frame = frameOf(scene);
    // A's rectangle: x from 50 + 1, top 20 − 2 below the line's top → y 54..68.
    EXPECT_TRUE(colorNear(at(frame, {52, 55}), kRed));
    EXPECT_TRUE(colorNear(at(frame, {58, 67}), kRed));
    // Inside the label's box but under the letter, which ends at y 54.
    EXPECT_TRUE(colorNear(at(frame, {52, 52}), kBlack));
    EXPECT_TRUE(colorNear(at(frame, {62, 60}), kBlue)); // B from x 60
    EXPECT_TRUE(colorNear(at(frame, {80, 60}), kRed));  // the second A from 78 + 1

    // One page: the three glyphs go out in one call.
    EXPECT_EQ(sdl.getLastFrameStats().drawCalls, 1u);
    // Four characters but three quads: the space moves the pen and draws nothing.
    EXPECT_EQ(sdl.getLastFrameStats().quads, 3u);
}

// An unusable font still yields a label, one of zero size that can be put in a scene and drawn,
// and the log gives the reason.
TEST_F(LabelBitmapTest, DamagedOrMissingFontsGiveEmptyLabels) {
    struct Case {
        const char* name;
        const char* contents; // null: no file
        const char* logged;
    } const cases[] = {
        {"missing.fnt", nullptr, "no bitmap font"},
        {"nocommon.fnt", "page id=0 file=\"tiny.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=2\n",
         "unusable"},
        {"nochars.fnt", "common lineHeight=20 base=16\npage id=0 file=\"tiny.png\"\n", "unusable"},
        {"garbage.fnt", "\x01\x02 ==== \"\n\nchar id=\n", "unusable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents) harness.writeFile(c.name, c.contents);
        // A new capture for each case, made before the label, so it holds only what this font
        // logs.
        engine::LogCapture log;
        Label* label = Label::createWithBMFont(c.name, "AB");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size::ZERO);
        EXPECT_TRUE(log.contains(c.logged));
        Scene* scene = Scene::create();
        scene->addChild(label);
        frameOf(scene); // draws nothing, crashes nothing
    }
    // A character the font lacks is skipped with a log line.
    writeFont(kFont);
    engine::LogCapture log;
    Label* label = Label::createWithBMFont("tiny.fnt", "AzB");
    // A's 12 and B's 12. The skipped z still separates the pair, so the kerning of −2 is not
    // applied; otherwise the width would be 22.
    EXPECT_EQ(label->getContentSize().width, 24); // z has no advance
    EXPECT_TRUE(log.contains("no glyph"));
}

} // namespace
} // namespace render_test
