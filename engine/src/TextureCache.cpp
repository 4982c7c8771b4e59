// The texture cache and its loader thread. The loader only reads headers; textures are made
// and callbacks run on the main thread, through the main-thread queue. Pixels are decoded by
// the texture on its first draw.
#include "engine/TextureCache.h"

#include <memory>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/OutsideWorld.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

// Maps full paths or caller-chosen keys to textures, holding one reference to each. A synchronous
// load looks up, reads the header and inserts within the call. An asynchronous one queues a
// request for a single loader thread, which reads the header and posts a completion; finishAsync
// then makes the texture and runs the callback. The texture and callback maps are used without a
// lock and so belong to the main thread, while _mutex covers the request queue and the _busy and
// _stopping flags.
TextureCache* s_instance = nullptr;
// Tells completions of a destroyed cache from those of the current one.
unsigned long long s_generation = 0;

// The picture's size from its header; false when the file is missing or not a picture.
bool readPictureSize(const std::string& fullPath, int& width, int& height) {
    width = height = 0;
    return Image::readSize(fullPath, width, height);
}

} // namespace

TextureCache* TextureCache::getInstance() {
    if (!s_instance) s_instance = new TextureCache();
    return s_instance;
}

void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

TextureCache::TextureCache() {
    // Each cache gets a higher number than the one before, so a late completion posted under
    // generation 1 finds generation 2 in its successor and is dropped.
    _generation = ++s_generation;
}

TextureCache::~TextureCache() {
    {
        // The flag changes under the lock so that the loader can't miss it between testing its
        // wait condition and falling asleep. Queued requests are dropped; one already being read
        // is finished first.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _requests.clear();
    }
    _wake.notify_all();
    // The loader uses this object's mutex and queue, so it has to end before the members go. It is
    // not joinable if no request ever started it.
    if (_loader.joinable()) _loader.join();
    for (auto& [key, texture] : _textures) texture->release();
}

std::string TextureCache::resolveKey(const std::string& filename) const {
    if (filename.empty()) return {};
    return FileUtils::getInstance()->fullPathForFilename(filename);
}

// Files are keyed by full path, so two names that resolve to the same file share one texture. The
// cache keeps the reference made by new; a caller that holds on to the pointer must retain it.
Texture2D* TextureCache::addImage(const std::string& filename) {
    const std::string fullPath = resolveKey(filename);
    if (fullPath.empty()) {
        FileUtils::reportMissingResource("picture", filename);
        return nullptr;
    }
    if (auto it = _textures.find(fullPath); it != _textures.end()) return it->second;
    int width = 0, height = 0;
    if (!readPictureSize(fullPath, width, height)) {
        debugLog("TextureCache: \"%s\" is not a picture", fullPath.c_str());
        FileUtils::reportMissingResource("picture", filename);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithFile(fullPath, width, height);
    _textures.emplace(fullPath, texture);
    return texture;
}

// An existing key wins: the new image is ignored even if its pixels differ. The key is taken as
// given, not resolved to a path.
Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    if (image.empty()) {
        debugLog("TextureCache: empty image for \"%s\"", key.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    _textures.emplace(key, texture);
    return texture;
}

// The callback is posted rather than run inside this call, even for a cached texture or a name
// that doesn't resolve.
void TextureCache::addImageAsync(const std::string& filename, std::function<void(Texture2D*)> callback) {
    const std::string fullPath = resolveKey(filename);
    const unsigned long long generation = _generation;
    if (fullPath.empty()) {
        FileUtils::reportMissingResource("picture", filename);
        if (callback)
            MainThreadQueue::instance().post([callback, generation] {
                if (s_instance && s_instance->_generation == generation) callback(nullptr);
            });
        return;
    }
    // The id ties a completion to its callback, so several requests for one file each get their
    // own call.
    const unsigned long long id = _nextRequest++;
    if (callback) {
        _callbacks.emplace(id, std::move(callback));
        _callbackFiles.emplace(id, fullPath);
    }
    if (_textures.count(fullPath)) {
        MainThreadQueue::instance().post([id, fullPath, generation] {
            if (s_instance && s_instance->_generation == generation)
                s_instance->finishAsync(id, fullPath, nullptr);
        });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back({id, fullPath});
        // The thread starts with the first request that needs reading and then serves the later
        // ones too.
        if (!_loader.joinable()) _loader = std::thread([this] { loaderMain(); });
    }
    _wake.notify_one();
}

void TextureCache::loaderMain() {
    const unsigned long long generation = _generation;
    for (;;) {
        AsyncRequest request;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_requests.empty(); });
            if (_stopping) break;
            request = std::move(_requests.front());
            _requests.pop_front();
            // Set under the same lock as the pop, so waitForAsyncLoads can't see an empty queue
            // and an idle loader while a request is in hand.
            _busy = true;
        }
        auto size = std::make_shared<PictureSize>();
        // A null size marks a failed read; finishAsync then passes nullptr to the callback, unless
        // the texture was cached in the meantime.
        if (!readPictureSize(request.fullPath, size->width, size->height)) size.reset();
        // Read on this thread at a moment of its own: the frame it reaches the game at is an
        // outside event, which a replay holds to the recorded frame. Named by the file's own
        // name: a recording replays in any build folder.
        const std::string name = request.fullPath.substr(request.fullPath.find_last_of('/') + 1);
        // The lambda captures copies and not `this`, since the cache may be gone by the time it
        // runs.
        OutsideWorld::instance().post({"texture", {name}},
                                      [generation, id = request.id, path = request.fullPath, size] {
                                          if (s_instance && s_instance->_generation == generation)
                                              s_instance->finishAsync(id, path, size);
                                      });
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Cleared after the post, so a woken waiter knows the completions have been handed
            // over.
            _busy = false;
            if (_requests.empty()) _idle.notify_all();
        }
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _busy = false;
    _idle.notify_all();
}

void TextureCache::finishAsync(unsigned long long id, const std::string& fullPath,
                               const std::shared_ptr<PictureSize>& size) {
    // Another request or a synchronous load may have made this texture since the request was
    // queued; looking first keeps one texture per path.
    Texture2D* texture = getTextureForKey(fullPath);
    if (!texture && size) {
        texture = new Texture2D();
        texture->initWithFile(fullPath, size->width, size->height);
        _textures.emplace(fullPath, texture);
    }
    if (!texture) {
        debugLog("TextureCache: \"%s\" is not a picture", fullPath.c_str());
        FileUtils::reportMissingResource("picture", fullPath);
    }
    auto it = _callbacks.find(id);
    if (it == _callbacks.end()) return;
    auto callback = std::move(it->second);
    // The entry goes before the call, because the callback may itself load or unbind pictures and
    // so change these maps.
    _callbacks.erase(it);
    _callbackFiles.erase(id);
    callback(texture);
}

void TextureCache::unbindImageAsync(const std::string& filename) {
    const std::string fullPath = resolveKey(filename);
    // Only callbacks are forgotten: a queued load goes on and still fills the cache.
    for (auto it = _callbackFiles.begin(); it != _callbackFiles.end();) {
        if (it->second == fullPath || it->second == filename) {
            _callbacks.erase(it->first);
            it = _callbackFiles.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::unbindAllImageAsync() {
    _callbacks.clear();
    _callbackFiles.clear();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    // A full path would have matched as it stands, so only relative names are worth resolving.
    if (key.empty() || key.front() == '/') return nullptr;
    const std::string fullPath = FileUtils::getInstance()->isFileExist(key) ? resolveKey(key) : std::string();
    it = fullPath.empty() ? _textures.end() : _textures.find(fullPath);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it)
        if (it->second == texture) {
            // Erased before the release, which may destroy the texture. A texture the cache
            // doesn't hold is left alone, as there is no reference to give up.
            _textures.erase(it);
            texture->release();
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (Texture2D* texture = getTextureForKey(key)) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    // The map is emptied first, so anything run by a texture's destruction finds no entry for a
    // dead one.
    auto old = std::move(_textures);
    _textures.clear();
    for (auto& [key, texture] : old) texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference: nobody else has retained the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock<std::mutex> lock(_mutex);
    // Waits for header reads, not for callbacks, which still have to run on the main thread. If no
    // loader was ever started, it returns at once.
    _idle.wait(lock, [this] { return (_requests.empty() && !_busy) || !_loader.joinable(); });
}

} // namespace engine
