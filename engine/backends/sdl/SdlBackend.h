// The SDL backend: a window with an SDL renderer, or off screen, which needs no display: a
// hidden window of SDL's off-screen video driver with a GL renderer (EGL), or, where there
// is none, SDL's software renderer drawing into memory. Either way a frame is drawn into a
// render target of the window's size, so it can be captured; a window then shows it. Input
// comes from SDL's events (window) or is injected (off screen, like headless).
// Once off screen, a process keeps SDL's off-screen video: a window opened later stays hidden.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "sdl/SdlInputMapper.h"
#include "sdl/SdlRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlBackend : public Backend {
public:
    enum class Mode { Window, Offscreen };

    explicit SdlBackend(Mode mode = Mode::Window);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The size a zero-sized createWindow gets (1136 × 640 unless changed).
    void setDefaultFrameSize(const Size& size) { _defaultSize = size; }
    Mode getMode() const { return _mode; }
    // Draw with SDL's software renderer even where a GL one exists (before createWindow).
    void setSoftwareRendering(bool software) { _forceSoftware = software; }

    const char* getName() const override { return _mode == Mode::Window ? "sdl" : "sdl-offscreen"; }
    bool createWindow(const std::string& title, const Size& frameSize) override;
    Size getFrameSize() const override { return _frameSize; }
    void pollInput(std::vector<InputEvent>& events) override;
    Renderer& beginFrame(const View& view) override;
    void endFrame() override;
    bool captureFrame(Image& image) override;
    // Window: the performance counter. Off-screen: simulated, moved only by sleepFor.
    double getTime() const override;
    void sleepFor(double seconds) override;
    void quit() override;

    // Blocks until the last frame is drawn, not just handed to the GPU (for measuring).
    void waitUntilDrawn();
    // How the window's keys and pad buttons become input (a window also opens the pads).
    SdlInputMapper& inputMapper() { return _input; }
    // Queued for the next poll, after the window's own events.
    void inject(const InputEvent& event) { _pending.push_back(event); }
    const std::string& getTitle() const { return _title; }
    // The SDL render driver in use ("software", "opengl", ...), empty before createWindow.
    const std::string& getRendererName() const { return _rendererName; }
    bool isSoftware() const { return _drawing && _drawing->isSoftware(); }
    bool isOpen() const { return _renderer != nullptr; }
    unsigned long long getPresentedFrames() const { return _presented; }
    // What the last frame took: draw calls, quads, triangles, stencil clips.
    const SdlRenderer::Stats& getLastFrameStats() const { return _lastStats; }
    // The renderer frames are drawn with (null before createWindow), for its clipping way.
    SdlRenderer* getRenderer() const { return _drawing.get(); }

private:
    void destroy();

    Mode _mode;
    Size _defaultSize{1136.0f, 640.0f};
    Size _frameSize;
    std::string _title;
    std::string _rendererName;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr; // off-screen: what the software renderer owns
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _frame = nullptr;
    // The GL context's flush when drawing off screen through GL, else null.
    void (*_glFlush)() = nullptr;
    std::unique_ptr<SdlRenderer> _drawing;
    SdlInputMapper _input;
    std::vector<InputEvent> _pending;
    bool _ownsVideo = false;
    bool _ownsPads = false;
    bool _forceSoftware = false;
    bool _inFrame = false;
    unsigned long long _presented = 0;
    double _simulatedTime = 0.0;
    SdlRenderer::Stats _lastStats;
};

} // namespace engine
