// Textures: pictures with their real size, decoded on first use when made from a file.
#include "engine/Texture2D.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

// Holds a picture in one of two ways: already decoded, or as a path with a declared size whose
// pixels getImage decodes on its first call. Asking for the size never triggers decoding, so
// layout can come first.
Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image image) {
    _image = std::move(image);
    _decodePending = false;
    _width = _image.getWidth();
    _height = _image.getHeight();
    return !_image.empty();
}

bool Texture2D::initWithFile(const std::string& fullPath, int width, int height) {
    _image = Image();
    _path = fullPath;
    _width = width;
    _height = height;
    _decodePending = width > 0 && height > 0;
    return _decodePending;
}

const Image& Texture2D::getImage() const {
    if (!_decodePending) return _image;
    // Cleared before decoding, so a file that fails is tried and reported once; later calls return
    // the empty image, while the size keeps its declared values.
    _decodePending = false;
    if (!_image.initWithImageFile(_path) || _image.getWidth() != _width || _image.getHeight() != _height) {
        debugLog("Texture2D: \"%s\" does not decode to its %dx%d picture", _path.c_str(), _width, _height);
        FileUtils::reportMissingResource("picture", _path);
        _image = Image();
    }
    return _image;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(_width), static_cast<float>(_height));
}

} // namespace engine
