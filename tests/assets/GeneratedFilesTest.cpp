// The files the generator wrote, read as plain files: every manifest name is there with its
// size, sheets are laid out soundly, sounds and fonts have the formats the engine expects.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "assets/AssetManifest.h"

namespace fs = std::filesystem;
using assets_test::manifest;
using assets_test::resourceRoot;

namespace {

// A missing or unreadable file comes back as an empty string, not as an error, so callers notice
// it through their own size, regex or set checks. Binary mode keeps the byte count exact, which
// readWav relies on when it compares lengths.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The size in a PNG's header; {0, 0} when the file is missing or not a PNG.
std::pair<int, int> pngSize(const std::string& path) {
    std::string data = readFile(path);
    // The length test must come first. The eight signature bytes, a four-byte chunk length, the
    // "IHDR" tag and two four-byte sizes make 24, so past this check the reads at 16 to 23 stay in
    // range.
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // PNG stores numbers with the highest byte first: 00 00 04 00 gives 1024. The cast to an
    // unsigned byte stops a char of 0x80 or more from being sign-extended into the higher bits.
    auto be32 = [&](std::size_t at) {
        return int((std::uint8_t(data[at]) << 24) | (std::uint8_t(data[at + 1]) << 16) |
                   (std::uint8_t(data[at + 2]) << 8) | std::uint8_t(data[at + 3]));
    };
    return {be32(16), be32(20)};
}

// The root already ends in a separator, so only the folder and the name need one between them.
std::string picturePath(const std::string& name) {
    return resourceRoot() + manifest().pictureFolder + "/" + name;
}

struct FrameRect {
    int x, y, w, h;
};

// The "frame" rectangles of a sheet plist, by frame name, and the texture size it declares.
struct SheetText {
    std::map<std::string, FrameRect> frames;
    std::string texture;
    int width = 0, height = 0;
};

// Searches the plist's text with patterns instead of parsing the XML. An entry counts only when
// "frame" is the first key of its dict and its numbers are written without spaces:
// "{{2,2},{64,32}}" becomes x 2, y 2, w 64, h 32. Any other entry is skipped silently, and the
// caller finds out from the frame count or the missing name.
SheetText readSheet(const std::string& plistPath) {
    SheetText sheet;
    const std::string text = readFile(plistPath);
    // Static, so the pattern is compiled once and reused for each later sheet.
    static const std::regex frame(
        R"(<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator(); ++it)
        sheet.frames[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]),
                                  std::stoi((*it)[5])};
    static const std::regex size(R"(<key>size</key>\s*<string>\{(\d+),(\d+)\}</string>)");
    static const std::regex texture(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)");
    std::smatch m;
    // Both lookups are optional: with no match the size stays 0 by 0 and the texture name empty,
    // which the caller's comparisons then report.
    if (std::regex_search(text, m, size)) sheet.width = std::stoi(m[1]), sheet.height = std::stoi(m[2]);
    if (std::regex_search(text, m, texture)) sheet.texture = m[1];
    return sheet;
}

// The other fields mean something only when valid is true; a refused file leaves them at their
// defaults.
struct Wav {
    bool valid = false;
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Accepts just the plain layout: a 44-byte header with "fmt " at 12 and "data" at 36, then samples
// up to the end of the file. A file with an extra chunk is refused, even if other players could
// read it.
Wav readWav(const std::string& path) {
    Wav wav;
    const std::string d = readFile(path);
    auto u32 = [&](std::size_t at) {
        // WAVE numbers have the lowest byte first. Each byte is widened to 32 unsigned bits before
        // its shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int.
        return std::uint32_t(std::uint8_t(d[at])) | std::uint32_t(std::uint8_t(d[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(d[at + 2])) << 16 | std::uint32_t(std::uint8_t(d[at + 3])) << 24;
    };
    auto u16 = [&](std::size_t at) { return int(std::uint8_t(d[at]) | std::uint8_t(d[at + 1]) << 8); };
    // The size test guards the reads after it through short-circuiting. Format 1 is uncompressed
    // PCM. Both stored lengths must agree with the file: 1000 samples of 16 bits make 2044 bytes,
    // so the RIFF length is 2036 and the data length 2000. A truncated file fails here.
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0 ||
        d.compare(12, 4, "fmt ") != 0 || u16(20) != 1 || d.compare(36, 4, "data") != 0 ||
        u32(4) != d.size() - 8 || u32(40) != d.size() - 44)
        return wav;
    wav.channels = u16(22);
    wav.rate = int(u32(24));
    wav.bits = u16(34);
    // Samples are taken as 16-bit whatever the header's bit depth says, so the caller has to check
    // bits as well. The narrowing cast restores the sign: 65535 becomes -1. An odd last byte is
    // left out.
    for (std::size_t at = 44; at + 1 < d.size(); at += 2) wav.samples.push_back(std::int16_t(u16(at)));
    wav.valid = true;
    return wav;
}

} // namespace

TEST(GeneratedFiles, FileListMatchesTheManifestExactly) {
    // What the generator recorded is what the manifest names: nothing missing, nothing stale.
    const auto& m = manifest();
    // Built from the manifest alone, then compared with the generator's own list, with the files
    // on disk and with the folders' contents. Being a set, it ignores order and repeats.
    std::set<std::string> expected;
    for (const auto& sheet : m.sheets) {
        expected.insert(m.pictureFolder + "/" + sheet.name + ".plist");
        expected.insert(m.pictureFolder + "/" + sheet.name + ".png");
    }
    for (const auto& file : m.files) expected.insert(m.pictureFolder + "/" + file.name);
    for (const auto& s : m.sounds) expected.insert(m.soundFolder + "/" + s);
    expected.insert(m.fontFolder + "/fontmap.plist");
    // The two lists run in parallel: page i belongs to font i, so they need the same length and
    // order. TrueType names are left out on purpose, as they are reached through fontmap.plist and
    // a file of that name in the font folder would fail the last loop.
    for (std::size_t i = 0; i < m.bitmapFonts.size(); ++i) {
        expected.insert(m.fontFolder + "/" + m.bitmapFonts[i]);
        expected.insert(m.fontFolder + "/" + m.bitmapFontPages[i]);
    }
    std::set<std::string> listed;
    std::istringstream list(readFile(resourceRoot() + ".generated-files"));
    // Every line is taken as it stands, so a blank line in the list would count as an extra name
    // and break the equality.
    for (std::string line; std::getline(list, line);) listed.insert(line);
    EXPECT_EQ(listed, expected);
    for (const std::string& relative : expected)
        EXPECT_TRUE(fs::is_regular_file(resourceRoot() + relative)) << relative << " was not generated";
    // The opposite direction to the loop before it: this one finds leftovers on disk that no list
    // mentions. It looks at direct entries only, so a subfolder is itself reported as unexpected.
    for (const std::string& folder : {m.pictureFolder, m.soundFolder, m.fontFolder})
        for (const auto& entry : fs::directory_iterator(resourceRoot() + folder))
            EXPECT_TRUE(expected.count(folder + "/" + entry.path().filename().string()))
                << entry.path() << " is not in the manifest";
}

TEST(GeneratedFiles, LoosePicturesArePngsOfTheirManifestSize) {
    // "bg.jpg" too: the engine decodes pictures by content, and only PNG.
    for (const auto& file : manifest().files) {
        // A missing or non-PNG file gives 0 by 0 and so shows up as a size mismatch under its
        // name.
        auto [w, h] = pngSize(picturePath(file.name));
        EXPECT_EQ(w, file.width) << file.name;
        EXPECT_EQ(h, file.height) << file.name;
    }
}

TEST(GeneratedFiles, SheetsHoldEveryFrameAtItsSizeWithoutOverlaps) {
    for (const auto& sheet : manifest().sheets) {
        SCOPED_TRACE(sheet.name);
        SheetText text = readSheet(picturePath(sheet.name + ".plist"));
        EXPECT_EQ(text.texture, sheet.name + ".png");
        auto [tw, th] = pngSize(picturePath(sheet.name + ".png"));
        EXPECT_EQ(tw, text.width);
        EXPECT_EQ(th, text.height);
        EXPECT_LE(tw, 2048);
        // Together with the lookup of each name below, equal counts mean the sheet has no frames
        // the manifest does not know. They also reveal entries the pattern in readSheet could not
        // read.
        EXPECT_EQ(text.frames.size(), sheet.frames.size());
        std::vector<FrameRect> placed;
        for (const auto& frame : sheet.frames) {
            auto found = text.frames.find(frame.name);
            // Fatal because the next line dereferences the iterator; the frames and sheets that
            // follow are then not checked in this run.
            ASSERT_NE(found, text.frames.end()) << frame.name << " is not in the sheet";
            const FrameRect r = found->second;
            EXPECT_EQ(r.w, frame.width) << frame.name;
            EXPECT_EQ(r.h, frame.height) << frame.name;
            // Two pixels stay free on every side. A frame 60 wide at x 2 ends at 62 and needs a
            // texture at least 64 wide.
            EXPECT_TRUE(r.x >= 2 && r.y >= 2 && r.x + r.w + 2 <= tw && r.y + r.h + 2 <= th)
                << frame.name << " leaves the texture or its padding";
            // Two frames are apart when at least one axis has a gap of two pixels: after a frame
            // at x 2 with width 60, a neighbour in the same row may start at 64 or later.
            // Comparing with earlier frames only still covers each pair once.
            for (const FrameRect& o : placed)
                EXPECT_TRUE(r.x + r.w + 2 <= o.x || o.x + o.w + 2 <= r.x || r.y + r.h + 2 <= o.y ||
                            o.y + o.h + 2 <= r.y)
                    << frame.name << " overlaps another frame or its padding";
            placed.push_back(r);
        }
    }
}

TEST(GeneratedFiles, FramesOfOneAnimationShareOneSize) {
    // A sprite switching between frames of different sizes would jump on screen.
    std::map<std::string, std::pair<int, int>> sizes;
    // The first picture of an animation sets the size and later ones are compared with it, as
    // emplace leaves an existing entry alone. The map is shared by both loops below, so an
    // animation split between a sheet and loose files is checked as a whole.
    auto check = [&](const assets_test::Picture& p) {
        if (p.anim.empty()) return;
        auto [it, fresh] = sizes.emplace(p.anim, std::pair{p.width, p.height});
        EXPECT_TRUE(fresh || it->second == std::pair(p.width, p.height))
            << p.name << " differs from its animation";
    };
    for (const auto& sheet : manifest().sheets)
        for (const auto& frame : sheet.frames) check(frame);
    for (const auto& file : manifest().files) check(file);
}

TEST(GeneratedFiles, EffectsAreShortDistinctUnclippedPcm) {
    std::vector<std::pair<std::string, Wav>> effects;
    for (const std::string& name : manifest().sounds) {
        if (!name.ends_with(".wav")) continue;
        SCOPED_TRACE(name);
        Wav wav = readWav(resourceRoot() + manifest().soundFolder + "/" + name);
        // Fatal, since a refused file has a rate of 0 and no samples, and the figures below would
        // mean nothing.
        ASSERT_TRUE(wav.valid) << "not a PCM WAVE file";
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 44100);
        // The sample count equals the number of time steps only because the sound is mono: 22050
        // samples at 44100 are half a second.
        const double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 1.5);
        int peak = 0;
        // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
        for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32000) << "clips";
        EXPECT_GT(peak, 8000) << "too quiet";
        // Compares the sample data with every effect accepted so far, so two names for one sound
        // are caught even though the files are separate.
        for (const auto& [other, otherWav] : effects)
            EXPECT_NE(wav.samples, otherWav.samples) << "same as " << other;
        effects.emplace_back(name, wav);
    }
    // Without this, a manifest with no .wav names would pass by never entering the checks.
    EXPECT_FALSE(effects.empty());
}

TEST(GeneratedFiles, TuneIsAnMp3OfSomeSeconds) {
    for (const std::string& name : manifest().sounds) {
        if (!name.ends_with(".mp3")) continue;
        const std::string data = readFile(resourceRoot() + manifest().soundFolder + "/" + name);
        // Fatal, as the header test below reads the first bytes directly.
        ASSERT_GT(data.size(), 4u) << name;
        // An ID3 tag or straight into an MPEG audio frame (11 sync bits, layer III).
        const bool id3 = data.compare(0, 3, "ID3") == 0;
        // The mask 0xE6 keeps the last three sync bits and the two layer bits and ignores the
        // version and checksum bits. For 0xFB the result is 0xE2, so FF FB is accepted.
        const bool frameSync = std::uint8_t(data[0]) == 0xFF && (std::uint8_t(data[1]) & 0xE6) == 0xE2;
        EXPECT_TRUE(id3 || frameSync) << name << " is not an MP3";
        // At the 96 kbit/s the generator asks for, the size tells the length.
        const double seconds = data.size() * 8.0 / 96000;
        // 96000 bits are 12000 bytes a second, so the limits admit files between 36000 and 360000
        // bytes.
        EXPECT_GT(seconds, 3.0) << name;
        EXPECT_LT(seconds, 30.0) << name;
    }
}

TEST(GeneratedFiles, FontMapPointsEveryTrueTypeNameAtARealFont) {
    const std::string text = readFile(resourceRoot() + manifest().fontFolder + "/fontmap.plist");
    for (const std::string& name : manifest().truetype) {
        std::smatch m;
        // The dots in the name are escaped, so that they match only a dot and not any character.
        // Other characters with a meaning in patterns are not escaped.
        const std::regex entry("<key>" + std::regex_replace(name, std::regex(R"([.])"), R"(\.)") +
                               R"(</key>\s*<string>([^<]+)</string>)");
        ASSERT_TRUE(std::regex_search(text, m, entry)) << name << " is not mapped";
        const std::string target = m[1];
        EXPECT_EQ(target.front(), '/') << name << " maps to a relative path";
        EXPECT_TRUE(fs::is_regular_file(target)) << name << " maps to a missing file " << target;
        // The map has to lead to a font with a file name of its own, not to a file that carries
        // the name the game asks for.
        EXPECT_NE(fs::path(target).filename(), name) << "a font copied under the game's name";
    }
}

TEST(GeneratedFiles, BitmapFontHasThePageAndEveryGlyphTheLabelsUse) {
    for (std::size_t i = 0; i < manifest().bitmapFonts.size(); ++i) {
        const std::string folder = resourceRoot() + manifest().fontFolder + "/";
        const std::string fnt = readFile(folder + manifest().bitmapFonts[i]);
        SCOPED_TRACE(manifest().bitmapFonts[i]);
        std::smatch m;
        // Requiring "pages=1" makes the single page checked below the whole font. Captures 3 and 4
        // hold the page size and are read before the next search overwrites m.
        ASSERT_TRUE(std::regex_search(
            fnt, m, std::regex(R"(common lineHeight=(\d+) base=(\d+) scaleW=(\d+) scaleH=(\d+) pages=1)")));
        const int scaleW = std::stoi(m[3]), scaleH = std::stoi(m[4]);
        ASSERT_TRUE(std::regex_search(fnt, m, std::regex(R"re(page id=0 file="([^"]+)")re")));
        EXPECT_EQ(m[1], manifest().bitmapFontPages[i]);
        EXPECT_EQ(pngSize(folder + std::string(m[1])), std::pair(scaleW, scaleH));

        std::map<int, std::pair<int, int>> glyphs; // id → width, xadvance
        static const std::regex charLine(
            R"(char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+) xoffset=-?\d+ yoffset=-?\d+ xadvance=(\d+))");
        // Offsets may be negative and are matched but not captured, which is why capture 6 is the
        // advance. A repeated id overwrites the earlier glyph.
        for (auto it = std::sregex_iterator(fnt.begin(), fnt.end(), charLine); it != std::sregex_iterator();
             ++it) {
            const int x = std::stoi((*it)[2]), y = std::stoi((*it)[3]), w = std::stoi((*it)[4]),
                      h = std::stoi((*it)[5]);
            EXPECT_TRUE(x + w <= scaleW && y + h <= scaleH) << "glyph " << (*it)[1] << " leaves the page";
            glyphs[std::stoi((*it)[1])] = {w, std::stoi((*it)[6])};
        }
        ASSERT_TRUE(std::regex_search(fnt, m, std::regex(R"(chars count=(\d+))")));
        // The declared count exposes char lines that the pattern skipped and ids that occur twice,
        // since both leave fewer glyphs in the map.
        EXPECT_EQ(std::size_t(std::stoi(m[1])), glyphs.size());
        // The high-score table's texts, its numbers, any ASCII user name, and Vietnamese ones.
        std::u32string needed = U"Your score:  loading ...Loading error0123456789";
        // Covers printable ASCII, 32 to 126. Letters repeated from the texts above only cost a
        // second lookup. With 32-bit characters each accented letter is one code point, directly
        // comparable with a glyph id.
        for (char32_t c = 32; c < 127; ++c) needed += c;
        needed += U"ăâđêôơưĂÂĐÊÔƠƯạảấầẩẫậếềểễệọỏốồổỗộớờởỡợụủứừửữựỳýỷỹỵ";
        for (char32_t c : needed) {
            auto found = glyphs.find(int(c));
            ASSERT_NE(found, glyphs.end()) << "no glyph U+" << std::hex << int(c);
            EXPECT_GT(found->second.second, 0) << "glyph U+" << std::hex << int(c) << " does not advance";
            // A space may have no picture, but the check above still demands that it moves the pen
            // on.
            if (c != U' ') {
                EXPECT_GT(found->second.first, 0) << "glyph U+" << std::hex << int(c) << " is empty";
            }
        }
    }
}
