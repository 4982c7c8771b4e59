// Writes every asset of the manifest into the resource folders.
#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

class AssetBuilder {
public:
    // `outDir` is the resource root ("<build>/resources"); `lame` the MP3 encoder to run.
    AssetBuilder(const Manifest& manifest, std::string outDir, std::string lame);

    // Draws and writes everything, then removes the files an earlier run wrote that the
    // manifest no longer names, and records what was written in ".generated-files".
    // Throws std::runtime_error on the first failure.
    void build();

    static constexpr const char* kListFile = ".generated-files";

private:
    std::vector<std::string> buildSheet(const Sheet& sheet) const;
    std::vector<std::string> buildPicture(const PictureEntry& entry) const;
    std::vector<std::string> buildFonts() const;
    std::vector<std::string> buildSounds() const;
    void replaceFileList(const std::vector<std::string>& written) const;

    const Manifest& _manifest;
    std::string _outDir;
    std::string _lame;
};

} // namespace assetgen
