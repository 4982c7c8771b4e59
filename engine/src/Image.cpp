// PNG decoding to RGBA8 and encoding through libpng. libpng reports errors by longjmp, so
// each entry point sets a jump target and touches no C++ object that needs unwinding there.
#include "engine/Image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/Log.h"

namespace engine {

namespace {

// Turns PNG bytes into tightly packed rows of four bytes a pixel, and back. Loading a file reads
// it whole and continues on the in-memory path, which checks the signature, sets up libpng and
// lets decode fill a local buffer; the image takes that buffer only once decoding succeeds. Saving
// hands the stored pixels to encode and removes the file if writing fails. readSize decodes
// nothing: it takes the size from the first 24 bytes, under the same side limit as decode.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

// The length is compared with what is left, not added to the offset, so a huge request cannot
// wrap. The offset moves only by lengths that passed, so it stays within size and the subtraction
// never goes below zero.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "unexpected end of data");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

void warningToLog(png_structp, png_const_charp) {
    // libpng warnings (unknown chunks, gamma notes) are harmless for our use.
}

// libpng requires that an error handler never return; the jump lands in the setjmp branch of
// decode or encode.
void errorToLog(png_structp png, png_const_charp message) {
    debugLog("Image: PNG error: %s", message);
    png_longjmp(png, 1);
}

// Limits guard against a hostile header asking for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

// Decodes into `pixels`; false on any libpng error. Nothing with a destructor lives in this
// frame, as the longjmp would skip it.
bool decode(png_structp png, png_infop info, std::vector<std::uint8_t>& pixels, int& width, int& height) {
    // volatile: it changes after setjmp and is read again after a longjmp.
    png_bytep* volatile rows = nullptr;
    // The first pass gets 0 and goes on; a later libpng error comes back here with 1. If that
    // happens before the row table exists, rows is still null and delete[] does nothing.
    if (setjmp(png_jmpbuf(png))) {
        delete[] rows;
        return false;
    }
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) png_error(png, "picture size out of range");
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);

    // These tests use the colour type and depth stored in the file, as the requested conversions
    // do not take effect until png_read_update_info. Together they bring palette, grey and 16-bit
    // pictures to 8-bit RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only pictures with neither an alpha channel nor tRNS data get a filler byte, 0xFF for
    // opaque: a 3-pixel RGB row grows from 9 bytes to 12.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow all the conversion requests, since it settles the row size that the next check
    // reads.
    png_read_update_info(png, info);
    // The row pointers below are w * 4 bytes apart, so a longer row would run into the next one or
    // past the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4)
        png_error(png, "unexpected row layout");

    // The vector belongs to the caller, so a longjmp after this leaves it to be freed normally. At
    // both limits it takes 16384 * 16384 * 4 bytes, 1 GiB.
    pixels.resize(static_cast<std::size_t>(w) * h * 4);
    rows = new png_bytep[h];
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    delete[] rows;
    rows = nullptr;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool hasPngSignature(const std::uint8_t* data, std::size_t size) {
    return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

} // namespace

// A file that cannot be opened leaves the current picture as it was, while one that fails to
// decode leaves the image empty. An empty file gives size 0 and fails the signature test.
bool Image::initWithImageFile(const std::string& fullPath) {
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        debugLog("Image: cannot open \"%s\"", fullPath.c_str());
        return false;
    }
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    std::fclose(file);
    if (!initWithImageData(data.data(), data.size())) {
        debugLog("Image: cannot decode \"%s\"", fullPath.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size) {
    _width = _height = 0;
    _rgba.clear();
    if (!hasPngSignature(data, size)) {
        debugLog("Image: data is not a PNG picture (%zu bytes)", size);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorToLog, warningToLog);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng keeps the address of this reader, so it has to live until decoding is over.
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, readFromMemory);
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool ok = decode(png, info, pixels, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;
    _width = width;
    _height = height;
    _rgba = std::move(pixels);
    return true;
}

bool Image::readSize(const std::string& fullPath, int& width, int& height) {
    // A PNG's size sits in its IHDR chunk: signature (8), length (4), "IHDR" (4), then the
    // big-endian width and height.
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        debugLog("Image: cannot open \"%s\"", fullPath.c_str());
        return false;
    }
    std::uint8_t header[24];
    std::size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // The length is tested first, so the later tests never look at header bytes that were not
    // read.
    if (got != sizeof header || !hasPngSignature(header, got) || std::memcmp(header + 12, "IHDR", 4) != 0) {
        debugLog("Image: \"%s\" is not a PNG picture", fullPath.c_str());
        return false;
    }
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not shift into a
    // sign bit. Bytes 00 00 01 00 give 256.
    auto be32 = [](const std::uint8_t* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    std::uint32_t w = be32(header + 16);
    std::uint32_t h = be32(header + 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        debugLog("Image: \"%s\" has a bad size %ux%u", fullPath.c_str(), w, h);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void Image::initWithRawData(int width, int height, std::vector<std::uint8_t> rgba) {
    // Signs are tested before the cast, which would turn a negative side into a huge number. A 2x3
    // picture needs exactly 24 bytes; any other size leaves the image empty.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        debugLog("Image: raw data of %zu bytes does not match %dx%d RGBA", rgba.size(), width, height);
        _width = _height = 0;
        _rgba.clear();
        return;
    }
    _width = width;
    _height = height;
    _rgba = std::move(rgba);
}

namespace {

bool encode(FILE* file, int width, int height, const std::uint8_t* pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, errorToLog, warningToLog);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Set before setjmp and not changed after it, so the pointer still holds its value after a
    // longjmp without being volatile.
    png_bytep* rows = new png_bytep[static_cast<std::size_t>(height)];
    if (setjmp(png_jmpbuf(png))) {
        delete[] rows;
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        rows[y] =
            const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    delete[] rows;
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool Image::saveToFile(const std::string& fullPath) const {
    if (empty()) {
        debugLog("Image: nothing to save to \"%s\"", fullPath.c_str());
        return false;
    }
    FILE* file = std::fopen(fullPath.c_str(), "wb");
    if (!file) {
        debugLog("Image: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    bool ok = encode(file, _width, _height, _rgba.data());
    // Closing flushes what is still buffered, so a full disk may show up only here; it counts as a
    // failed save.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        debugLog("Image: cannot encode \"%s\"", fullPath.c_str());
        std::remove(fullPath.c_str());
    }
    return ok;
}

} // namespace engine
