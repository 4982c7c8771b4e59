// Decoded pictures (PNG through libpng): size and RGBA8 pixels; writing PNG for captures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // Decodes a file (a resolved path). False, with a log line, for a missing or bad file.
    bool initWithImageFile(const std::string& fullPath);
    bool initWithImageData(const std::uint8_t* data, std::size_t size);
    // Reads only the header; cheaper when only the size is needed.
    static bool readSize(const std::string& fullPath, int& width, int& height);

    void initWithRawData(int width, int height, std::vector<std::uint8_t> rgba);
    bool saveToFile(const std::string& fullPath) const; // PNG

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<std::uint8_t>& getData() const { return _rgba; } // row-major RGBA8, top row first
    bool empty() const { return _width == 0 || _height == 0; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _rgba;
};

} // namespace engine
