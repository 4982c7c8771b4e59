// Renders one manifest picture onto a fresh transparent cairo surface.
#pragma once

#include <cairo.h>

#include <memory>

#include "Manifest.h"

namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Throws for an unknown drawing or when cairo reports an error.
Surface renderPicture(const ArtSpec& spec);

// Writes a surface as PNG; throws on failure.
void writePng(cairo_surface_t* surface, const std::string& path);

} // namespace assetgen
