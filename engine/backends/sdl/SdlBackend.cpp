// The SDL backend: window or memory surface, a frame-sized render target, SDL events.
#include "sdl/SdlBackend.h"

#include <SDL.h>

#include <cmath>

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

namespace {

// What a closed backend draws with.
class NullRenderer : public Renderer {
public:
    void drawTexturedQuad(const TexturedQuad&, const AffineTransform&) override {}
    void drawSolidRect(const Rect&, const Color4B&, const AffineTransform&) override {}
    void drawTriangles(const Vec2*, std::size_t, const Color4B&, const AffineTransform&) override {}
    void drawSegments(const Vec2*, std::size_t, float, const Color4B&, const AffineTransform&) override {}
    void beginStencil(bool, float) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void nodeVisited(const Node&, const AffineTransform&) override {}
    void pushClipRect(const Rect&, const AffineTransform&) override {}
    void popClipRect() override {}
    // Nothing is drawn, so nothing can be waited for.
    void addCommand(const CustomCommand& command) override { command.execute(); }
};

NullRenderer& nullRenderer() {
    static NullRenderer renderer;
    return renderer;
}

constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL's off-screen video with its GL driver, brought up once and kept for the process: the
// driver's start is slow and it does not give back all it takes when unloaded.
bool offscreenVideo() {
    static const bool up = [] {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!ok) debugLog("SdlBackend: no off-screen video (%s)", SDL_GetError());
        // Held, so closing a backend's window does not unload the driver.
        if (ok && SDL_GL_LoadLibrary(nullptr) != 0)
            debugLog("SdlBackend: no GL library (%s)", SDL_GetError());
        return ok;
    }();
    return up;
}

} // namespace

SdlBackend::SdlBackend(Mode mode) : _mode(mode) {}

SdlBackend::~SdlBackend() {
    destroy();
}

void SdlBackend::destroy() {
    // Engine textures still holding SDL textures see the renderer gone and let them be.
    _drawing.reset();
    if (_frame) SDL_DestroyTexture(_frame);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_surface) SDL_FreeSurface(_surface);
    _frame = nullptr;
    _renderer = nullptr;
    _window = nullptr;
    _surface = nullptr;
    _glFlush = nullptr;
    _input.closeControllers();
    if (_ownsPads) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        _ownsPads = false;
    }
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _ownsVideo = false;
    }
    _inFrame = false;
}

bool SdlBackend::createWindow(const std::string& title, const Size& frameSize) {
    destroy();
    _title = title;
    const Size size = frameSize.width > 0.0f && frameSize.height > 0.0f ? frameSize : _defaultSize;
    const int w = std::max(1, static_cast<int>(std::lround(size.width)));
    const int h = std::max(1, static_cast<int>(std::lround(size.height)));

    if (_mode == Mode::Window) {
        // Clicks are the mouse's; touches are fingers' (no translation either way).
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            debugLog("SdlBackend: no video (%s); no window for \"%s\"", SDL_GetError(), title.c_str());
            return false;
        }
        _ownsVideo = true;
        // Pads present now and plugged in later arrive as "added" events; a machine without
        // a joystick layer plays without them.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            _ownsPads = true;
        else
            debugLog("SdlBackend: no game controllers (%s)", SDL_GetError());
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_SHOWN);
        if (!_window) {
            debugLog("SdlBackend: no window \"%s\": %s", title.c_str(), SDL_GetError());
            destroy();
            return false;
        }
        if (!_forceSoftware) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_TARGETTEXTURE);
        if (!_renderer) {
            debugLog("SdlBackend: no accelerated renderer (%s); drawing in software", SDL_GetError());
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    } else {
        // A hidden window of SDL's off-screen video driver: a GL renderer through EGL needs
        // no display. Without one, the software renderer draws into plain memory.
        if (!_forceSoftware && offscreenVideo()) {
            _window = SDL_CreateWindow(title.c_str(), 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            if (_window)
                _renderer =
                    SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!_renderer) {
                debugLog("SdlBackend: no off-screen GL renderer (%s); drawing in software", SDL_GetError());
                destroy();
            }
        }
        if (!_renderer) {
            _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat);
            if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
        }
    }
    if (!_renderer) {
        debugLog("SdlBackend: no renderer for \"%s\": %s", title.c_str(), SDL_GetError());
        destroy();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0 && info.name) _rendererName = info.name;
    _glFlush = nullptr;
    if (_window && _mode == Mode::Offscreen && _rendererName.rfind("opengl", 0) == 0)
        _glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    _frame = SDL_CreateTexture(_renderer, kFrameFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!_frame) {
        debugLog("SdlBackend: the %s renderer has no %dx%d target: %s", _rendererName.c_str(), w, h,
                 SDL_GetError());
        destroy();
        return false;
    }
    _frameSize = Size(static_cast<float>(w), static_cast<float>(h));
    _drawing = std::make_unique<SdlRenderer>(_renderer);
    _input.setWindowSize(w, h);
    _input.reset();
    _presented = 0;
    debugLog("SdlBackend: \"%s\" %dx%d on the %s renderer%s", title.c_str(), w, h, _rendererName.c_str(),
             _mode == Mode::Offscreen ? " (off screen)" : "");
    return true;
}

void SdlBackend::pollInput(std::vector<InputEvent>& events) {
    if (_window && _mode == Mode::Window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) _input.map(event, events);
    }
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

Renderer& SdlBackend::beginFrame(const View& view) {
    if (!_drawing) return nullRenderer();
    _inFrame = true;
    _drawing->begin(_frame, static_cast<int>(_frameSize.width), static_cast<int>(_frameSize.height), view);
    return *_drawing;
}

void SdlBackend::endFrame() {
    if (!_drawing || !_inFrame) return;
    _inFrame = false;
    _drawing->end();
    _lastStats = _drawing->getStats();
    if (_window && _mode == Mode::Window) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
        SDL_RenderPresent(_renderer);
    } else {
        SDL_RenderFlush(_renderer);
        // Nothing swaps an off-screen GL context, and the driver holds every frame's commands
        // and vertex data until something submits them: about 0.2 MB a frame, for ever.
        if (_glFlush) _glFlush();
    }
    ++_presented;
}

bool SdlBackend::captureFrame(Image& image) {
    if (!_renderer || !_frame || _presented == 0) {
        debugLog("SdlBackend: no frame to capture");
        return false;
    }
    const int w = static_cast<int>(_frameSize.width);
    const int h = static_cast<int>(_frameSize.height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, _frame);
    const int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    SDL_SetRenderTarget(_renderer, previous);
    if (rc != 0) {
        debugLog("SdlBackend: the frame could not be read: %s", SDL_GetError());
        return false;
    }
    image.initWithRawData(w, h, std::move(rgba));
    return true;
}

void SdlBackend::waitUntilDrawn() {
    if (!_renderer || !_frame) return;
    // Reading a pixel back waits for everything drawn before it.
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, _frame);
    SDL_RenderReadPixels(_renderer, &one, kFrameFormat, &pixel, 4);
    SDL_SetRenderTarget(_renderer, previous);
}

double SdlBackend::getTime() const {
    if (_mode == Mode::Offscreen) return _simulatedTime;
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::sleepFor(double seconds) {
    if (seconds <= 0.0) return;
    if (_mode == Mode::Offscreen) {
        _simulatedTime += seconds;
        return;
    }
    SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void SdlBackend::quit() {
    destroy();
}

} // namespace engine
