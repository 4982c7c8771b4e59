// Textures by resolved path, shared: the same picture added twice is one texture. A picture
// file is read only as far as its header (its size) when it is added; its pixels are decoded
// on its first draw. Async loads read the header on a loader thread and deliver on the main
// thread through the queue.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/Ref.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and stops the loader thread (pending callbacks are dropped).
    static void destroyInstance();

    // A name through the search paths, or an absolute path. Null, with a log line and a
    // missing-resource report, when the picture is missing or not a picture.
    Texture2D* addImage(const std::string& filename);
    // A texture made from pixels in memory, under a key of one's own.
    Texture2D* addImage(const Image& image, const std::string& key);
    // Reads the header on the loader thread; `callback` runs on the main thread with the
    // texture (null when the file is missing or not a picture). A picture already cached calls back at the
    // next frame.
    void addImageAsync(const std::string& filename, std::function<void(Texture2D*)> callback);
    // Drops the callbacks still to come for this file (the decode itself is not stopped).
    void unbindImageAsync(const std::string& filename);
    void unbindAllImageAsync();

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Removes the textures that nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

    // Waits until the loader has nothing queued or decoding (its completions still go
    // through the main-thread queue). For tests and loading screens.
    void waitForAsyncLoads();

private:
    TextureCache();
    ~TextureCache();
    struct AsyncRequest {
        unsigned long long id;
        std::string fullPath;
    };
    void loaderMain();
    // What the loader found of a file: its size, or none (0 × 0) when it is not a picture.
    struct PictureSize {
        int width = 0;
        int height = 0;
    };
    void finishAsync(unsigned long long id, const std::string& fullPath,
                     const std::shared_ptr<PictureSize>& size);
    std::string resolveKey(const std::string& filename) const;

    std::unordered_map<std::string, Texture2D*> _textures; // retained
    std::unordered_map<unsigned long long, std::function<void(Texture2D*)>> _callbacks;
    std::unordered_map<unsigned long long, std::string> _callbackFiles;
    unsigned long long _nextRequest = 1;
    unsigned long long _generation = 0;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<AsyncRequest> _requests;
    bool _busy = false;
    bool _stopping = false;
    std::thread _loader;
};

} // namespace engine
