// Writes the XML property lists the engine reads: sprite sheets and the font map.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct SheetFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The sheet format: "frames" (rect, offset, rotated, sourceColorRect, sourceSize per frame)
// and "metadata" (format 2, texture file name, texture size). Frames are untrimmed.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName,
                       int textureWidth, int textureHeight);

// A dictionary of strings, e.g. font name → font file path.
std::string stringDictionaryPlist(const std::vector<std::pair<std::string, std::string>>& entries);

std::string escapeXml(const std::string& text);

} // namespace assetgen
