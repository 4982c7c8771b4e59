// One PNG that shows every picture and frame with its name, for looking at the art at a glance.
#pragma once

#include <string>

#include "Manifest.h"

namespace assetgen {

// Draws every entry of the manifest (only the sheet or "pictures" group named by onlyGroup,
// when it is not empty) into a grid, grouped by sheet, and writes it to `path`. Pictures are
// shrunk to fit a box of `box` pixels; smaller ones keep their size.
void writeContactSheet(const Manifest& manifest, const std::string& path, const std::string& onlyGroup,
                       int box = 150);

} // namespace assetgen
