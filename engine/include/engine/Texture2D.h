// A picture as a texture: its real pixel size, and its RGBA pixels for backends that draw. A
// texture made from a file knows its size from the file's header and decodes the pixels the
// first time they are asked for (its first draw), so a run that draws nothing decodes nothing.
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
    // A picture file (a resolved path) whose header gave its size; decoded on first use. A file
    // that then does not decode, or decodes to another size, gives a log line, a missing-resource
    // report and no pixels (it draws nothing).
    bool initWithFile(const std::string& fullPath, int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // In points; one point per pixel.
    Size getContentSize() const;
    // The pixels, decoded now if they were not yet (on the main thread, as drawing is).
    const Image& getImage() const;
    bool isDecoded() const { return !_decodePending; }
    // The resolved file it came from, or "" for a texture made in memory.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    TextureHandle* getBackendHandle() const { return _handle.get(); }
    void setBackendHandle(std::unique_ptr<TextureHandle> handle) { _handle = std::move(handle); }

private:
    mutable Image _image;
    mutable bool _decodePending = false;
    int _width = 0;
    int _height = 0;
    std::string _path;
    std::unique_ptr<TextureHandle> _handle;
};

} // namespace engine
