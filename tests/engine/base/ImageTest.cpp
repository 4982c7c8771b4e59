/*
 * Builds small PNG files in memory with libpng and checks that engine::Image decodes them to
 * RGBA8, saves and reloads a picture, and refuses damaged input. A Variant describes one file
 * format: writePng encodes the shared kColours table in that format, and expectedPixel derives
 * from the same table and Variant what the decoder must return. Because both sides start from one
 * table, a change to the colours needs no change to the expectations. The file-based tests work
 * inside a TempDir, and the failure test reads the engine's log through LogCapture.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "TempDir.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace {

// A 3×2 picture in one of PNG's colour types, written with libpng itself.
struct Variant {
    const char* name;
    int colorType;
    int bitDepth;
    int interlace;
    // Has an effect for the palette type alone. With another colour type neither writePng nor
    // expectedPixel looks at it.
    bool transparentKey; // a tRNS chunk
};

// The colours of the six pixels; grey variants use the red channel as grey.
constexpr std::uint8_t kColours[6][4] = {{255, 0, 0, 255},  {0, 255, 0, 128},     {0, 0, 255, 0},
                                         {10, 20, 30, 255}, {200, 200, 200, 255}, {0, 0, 0, 255}};

// Returns the whole encoded file as bytes. If libpng fails, the running test is marked as failed
// and the result is an empty vector.
std::vector<std::uint8_t> writePng(const Variant& v) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where setjmp then returns non-zero.
    // Both structs have to be freed here because the normal clean-up at the end is not reached.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng failed writing the fixture";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            // The io pointer is the address of out, given to png_set_write_fn as its second
            // argument. libpng delivers the file in several pieces, so each one is appended.
            auto* buffer = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            buffer->insert(buffer->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, 3, 2, v.bitDepth, v.colorType, v.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette entry i holds the colour of pixel i, so the index samples written further down are
    // simply 0 to 5 and each pixel picks its own entry.
    if (v.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[6];
        png_byte alpha[6];
        for (int i = 0; i < 6; ++i) {
            palette[i] = {kColours[i][0], kColours[i][1], kColours[i][2]};
            alpha[i] = kColours[i][3];
        }
        png_set_PLTE(png, info, palette, 6);
        // For a palette picture tRNS carries one alpha value per entry. Without the chunk all
        // entries are opaque, which is why expectedPixel then answers 255.
        if (v.transparentKey) png_set_tRNS(png, info, alpha, 6, nullptr);
    }
    // Writes the chunks that come before the pixel data, so the header, palette and tRNS must have
    // been set by now.
    png_write_info(png, info);
    int channels = v.colorType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                   : v.colorType == PNG_COLOR_TYPE_RGB        ? 3
                   : v.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                              : 1;
    int bytesPerSample = v.bitDepth == 16 ? 2 : 1;
    // One tightly packed buffer per row. A 16-bit RGBA row takes 3 * 4 * 2 = 24 bytes, an 8-bit
    // grey or palette row 3.
    std::vector<std::vector<png_byte>> rows(2, std::vector<png_byte>(3 * channels * bytesPerSample));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            int i = y * 3 + x;
            std::vector<int> samples;
            if (v.colorType == PNG_COLOR_TYPE_PALETTE)
                samples = {i};
            else if (v.colorType == PNG_COLOR_TYPE_GRAY)
                samples = {kColours[i][0]};
            else if (v.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
                samples = {kColours[i][0], kColours[i][3]};
            else if (v.colorType == PNG_COLOR_TYPE_RGB)
                samples = {kColours[i][0], kColours[i][1], kColours[i][2]};
            else
                samples = {kColours[i][0], kColours[i][1], kColours[i][2], kColours[i][3]};
            for (int c = 0; c < channels; ++c) {
                // Byte offset of one sample in its row. For 16-bit RGBA, x = 2 and c = 3 give (2 *
                // 4 + 3) * 2 = 22, the start of the last sample in the 24-byte row.
                png_byte* at = rows[y].data() + (x * channels + c) * bytesPerSample;
                // PNG stores 16-bit samples high byte first. With both bytes equal the byte order
                // cannot matter, and dropping the low byte or scaling by 257 leads back to the
                // same 8-bit value.
                if (bytesPerSample == 2) {
                    at[0] = static_cast<png_byte>(samples[c]); // 0xAB → 0xABAB, strips back to 0xAB
                    at[1] = static_cast<png_byte>(samples[c]);
                } else {
                    at[0] = static_cast<png_byte>(samples[c]);
                }
            }
        }
    }
    png_bytep rowPointers[2] = {rows[0].data(), rows[1].data()};
    // Takes the complete picture and runs the Adam7 passes itself, so the same rows serve the
    // plain and the interlaced variants.
    png_write_image(png, rowPointers);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The RGBA bytes that pixel i must decode to. Bit depth and interlacing play no part, so rgba8,
// rgba16 and the interlaced variant share one answer. Pixel 1, {0, 255, 0, 128}, becomes {0, 0, 0,
// 255} in grey and {0, 0, 0, 128} in grey with alpha. Colour is expected unchanged under partial
// or zero alpha: pixel 2 stays {0, 0, 255, 0} in RGBA, so a decoder that premultiplied would fail.
std::array<std::uint8_t, 4> expectedPixel(const Variant& v, int i) {
    const auto* c = kColours[i];
    switch (v.colorType) {
    case PNG_COLOR_TYPE_PALETTE:
        return {c[0], c[1], c[2], v.transparentKey ? c[3] : std::uint8_t(255)};
    case PNG_COLOR_TYPE_GRAY:
        return {c[0], c[0], c[0], 255};
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return {c[0], c[0], c[0], c[3]};
    case PNG_COLOR_TYPE_RGB:
        return {c[0], c[1], c[2], 255};
    default:
        return {c[0], c[1], c[2], c[3]};
    }
}

TEST(Image, DecodesEveryColourTypeToRgba8) {
    const Variant variants[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, false},
        {"palette+tRNS", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, true},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, false},
        {"grey+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, false},
        {"rgba8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, false},
        {"palette interlaced", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_ADAM7, true},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        std::vector<std::uint8_t> file = writePng(v);
        engine::Image image;
        // The ASSERT checks leave the whole test on failure, so the pixel loop below can rely on
        // 24 bytes being there.
        ASSERT_TRUE(image.initWithImageData(file.data(), file.size()));
        ASSERT_EQ(image.getWidth(), 3);
        ASSERT_EQ(image.getHeight(), 2);
        ASSERT_EQ(image.getData().size(), 24u);
        for (int i = 0; i < 6; ++i) {
            std::array<std::uint8_t, 4> got;
            // Pixels lie row after row without padding, four bytes each. Pixel 4, the middle of
            // the second row, starts at byte 16.
            std::copy_n(image.getData().begin() + i * 4, 4, got.begin());
            EXPECT_EQ(got, expectedPixel(v, i)) << "pixel " << i;
        }
    }
}

TEST(Image, SavedPictureReadsBackWithItsSize) {
    testing_support::TempDir dir;
    std::vector<std::uint8_t> pixels;
    // Red and alpha differ from pixel to pixel, so a swapped row or a lost alpha channel shows up
    // in the comparison. Pixel 4, for example, is {40, 7, 99, 251}.
    for (int i = 0; i < 5 * 3; ++i)
        pixels.insert(pixels.end(), {std::uint8_t(i * 10), 7, 99, std::uint8_t(255 - i)});
    engine::Image image;
    image.initWithRawData(5, 3, pixels);
    ASSERT_TRUE(image.saveToFile(dir.path() + "screenshot-vr.png"));

    int width = 0, height = 0;
    ASSERT_TRUE(engine::Image::readSize(dir.path() + "screenshot-vr.png", width, height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    engine::Image again;
    ASSERT_TRUE(again.initWithImageFile(dir.path() + "screenshot-vr.png"));
    EXPECT_EQ(again.getData(), pixels);
}

// A failed load must return false, leave the Image empty and write to the log, whichever way the
// data is broken.
TEST(Image, BadDataFailsWithALogLine) {
    testing_support::TempDir dir;
    std::vector<std::uint8_t> good =
        writePng({"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false});
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> corrupted = good;
    // The signature takes 8 bytes and the IHDR chunk 25, and the closing IEND chunk takes the last
    // 12. Starting at 40 therefore leaves the size header readable and damages what follows it.
    for (std::size_t i = 40; i < corrupted.size() - 12; ++i) corrupted[i] ^= 0x5A;
    std::vector<std::uint8_t> garbage(300, 0xAB);
    std::vector<std::uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    const std::pair<const char*, std::vector<std::uint8_t>*> cases[] = {{"truncated", &truncated},
                                                                        {"corrupted", &corrupted},
                                                                        {"garbage", &garbage},
                                                                        {"signature only", &signatureOnly}};
    for (auto [name, data] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case, so a line logged for one kind of damage cannot satisfy the
        // check for the next.
        engine::LogCapture log;
        engine::Image image;
        EXPECT_FALSE(image.initWithImageData(data->data(), data->size()));
        EXPECT_TRUE(image.empty());
        EXPECT_FALSE(log.lines().empty());
    }

    // One capture covers both file calls, so the checks look for the two file names to tell the
    // messages apart.
    engine::LogCapture log;
    engine::Image image;
    EXPECT_FALSE(image.initWithImageFile(dir.path() + "absent.png"));
    int width = 0, height = 0;
    dir.write("text.png", "not a picture at all, only words");
    EXPECT_FALSE(engine::Image::readSize(dir.path() + "text.png", width, height));
    EXPECT_TRUE(log.contains("absent.png"));
    EXPECT_TRUE(log.contains("text.png"));
}

} // namespace
