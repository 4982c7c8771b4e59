// Renders one manifest picture onto a fresh transparent cairo surface.
#include "PictureRenderer.h"

#include <stdexcept>

#include "ArtRegistry.h"

namespace assetgen {

// A drawing is looked up by name before any cairo object exists, so an unknown name throws with
// nothing to release.
Surface renderPicture(const ArtSpec& spec) {
    ArtFunction draw = ArtRegistry::all().find(spec.art);
    if (!draw) throw std::runtime_error("no drawing named \"" + spec.art + "\"");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height));
    cairo_t* cr = cairo_create(surface.get());
    draw(cr, spec);
    // The status is read before the context goes, since cairo keeps its first error there, and the
    // context is destroyed before the throw so that this error path releases it too.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("drawing \"" + spec.art + "\" failed: " + cairo_status_to_string(status));
    // Completes pending drawing, so that code reading the pixels directly sees all of it.
    cairo_surface_flush(surface.get());
    return surface;
}

void writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

} // namespace assetgen
