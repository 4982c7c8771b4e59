// Textures: decoded pictures with their real size.
#include "engine/Texture2D.h"

namespace engine {

Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image image) {
    _image = std::move(image);
    return !_image.empty();
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(_image.getWidth()), static_cast<float>(_image.getHeight()));
}

} // namespace engine
