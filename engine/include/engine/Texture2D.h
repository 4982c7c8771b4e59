// A decoded picture as a texture: its real pixel size, and its RGBA pixels kept for backends
// that draw. Headless runs keep the pixels too, so sizes and captures stay real.
#pragma once

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

// What a drawing backend attaches to a texture (a GPU texture, say); destroyed with it.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Takes over the image's pixels.
    bool initWithImage(Image image);

    int getPixelsWide() const { return _image.getWidth(); }
    int getPixelsHigh() const { return _image.getHeight(); }
    // In points; one point per pixel.
    Size getContentSize() const;
    const Image& getImage() const { return _image; }
    // The resolved file it came from, or "" for a texture made in memory.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    TextureHandle* getBackendHandle() const { return _handle.get(); }
    void setBackendHandle(std::unique_ptr<TextureHandle> handle) { _handle = std::move(handle); }

private:
    Image _image;
    std::string _path;
    std::unique_ptr<TextureHandle> _handle;
};

} // namespace engine
