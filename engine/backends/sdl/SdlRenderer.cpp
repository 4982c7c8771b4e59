// Drawing on SDL_Renderer: batched geometry, clip rectangles, the frame's clear and the count
// of pixels written. Stencil clipping is in SdlRendererClipping.cpp.
#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace engine {

namespace {

// Native 32-bit pixels, the software renderer's own format: no conversion when it blends.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

// What an engine texture carries for the renderer that uploaded it.
class SdlTextureHandle : public TextureHandle {
public:
    // The handle keeps a weak reference to the renderer's token as well as its bare address: the
    // first tells whether that renderer still lives, the second which one it was. Neither keeps
    // the renderer alive.
    SdlTextureHandle(const std::shared_ptr<char>& owner, SDL_Texture* texture)
        : _owner(owner), _ownerId(owner.get()), texture(texture) {}
    ~SdlTextureHandle() override {
        // A renderer that is gone took its textures with it.
        if (_owner.expired()) return;
        // The texture is null when the upload failed, since textureFor stores the handle all the
        // same. The masks need no such test, because maskTextureFor stores only those that were
        // made.
        if (texture) SDL_DestroyTexture(texture);
        for (auto& [threshold, mask] : masks) SDL_DestroyTexture(mask);
    }
    // False for a handle left by another renderer or by one already destroyed. handleOf then
    // reports no handle, and textureFor uploads the picture again for the renderer at hand.
    bool ownedBy(const std::shared_ptr<char>& owner) const {
        return _ownerId == owner.get() && !_owner.expired();
    }

private:
    std::weak_ptr<char> _owner;
    const char* _ownerId;

public:
    SDL_Texture* texture;
    // The picture's least alpha; -1 until asked.
    int leastAlpha = -1;
    // Alpha-tested copies for stencils, by the alpha they must exceed.
    std::map<std::uint8_t, SDL_Texture*> masks;
    // The opaque middles of regions of the picture, by region (x, y, w, h).
    std::map<std::array<int, 4>, SDL_Rect> cores;
};

// The cast gives null both for a texture with no handle yet and for a handle of another type, so
// callers have one case to test.
SdlTextureHandle* handleOf(const Texture2D& texture, const std::shared_ptr<char>& owner) {
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture.getBackendHandle());
    return handle && handle->ownedBy(owner) ? handle : nullptr;
}

// Makes a static texture from the image, or null if SDL refuses. The image must hold four bytes
// per pixel in the order red, green, blue, alpha. The threshold counts only when mask is true; the
// copy is then white, with its alpha either full or zero.
SDL_Texture* upload(SDL_Renderer* renderer, const Image& image, std::uint8_t maskThreshold, bool mask) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    SDL_Texture* texture = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) {
        debugLog("SdlRenderer: no %dx%d texture: %s", w, h, SDL_GetError());
        return nullptr;
    }
    const std::vector<std::uint8_t>& rgba = image.getData();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        if (mask) {
            // The comparison is strict: with a threshold of 127, a texel of alpha 127 becomes
            // clear and one of 128 becomes opaque. drawTexturedQuad rounds its threshold down to
            // suit this.
            pixels[i] = p[3] > maskThreshold ? 0xFFFFFFFFu : 0x00FFFFFFu;
        } else {
            // Packs the bytes as kFormat wants them, alpha highest: red 255, green 128, blue 0,
            // alpha 255 gives 0xFFFF8000.
            pixels[i] =
                (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
    // The pitch is in bytes, four for each pixel of a row, with no padding between rows.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A stencil stays binary: no blending of its edges.
    SDL_SetTextureScaleMode(texture, mask ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

const SDL_Color kStencilWhite{255, 255, 255, 255};

} // namespace

void SdlRenderer::Bounds::add(const SDL_FPoint& p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

// Creates the token that texture handles watch; it dies with this object. Whether the renderer is
// a software one is decided once here, by flag or by name, and later steers begin towards layers
// and drawTexturedQuad towards copyQuad.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _alive(std::make_shared<char>(0)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        _software =
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::string(info.name) == "software");
}

// Frees the textures this object holds itself. Those uploaded for pictures belong to their
// handles, which watch _alive.
SdlRenderer::~SdlRenderer() {
    for (Layer& layer : _layers) {
        if (layer.mask) SDL_DestroyTexture(layer.mask);
        if (layer.content) SDL_DestroyTexture(layer.content);
    }
    if (_composite) SDL_DestroyTexture(_composite);
}

// Starts a frame: drops what was queued or clipped, picks the way of clipping and works out the
// world-to-pixel mapping that toPixels applies. It must run before any draw, as the draws rely on
// the scale, the size and the pending clear set here.
void SdlRenderer::begin(SDL_Texture* target, int width, int height, const View& view) {
    _frameTarget = target;
    _width = width;
    _height = height;
    _stats = Stats();
    // Stencils are clipped in place only if all three hold: the fast path, a renderer that is not
    // software and support for custom blend modes. Otherwise they go through layers.
    _clipping =
        _path == Path::Fast && !_software && customBlendModes() ? Clipping::InPlace : Clipping::Layers;
    _clips.clear();
    _clipRects.clear();
    _vertices.clear();
    _indices.clear();
    // The view is measured in frame units and the target in pixels, so the ratios convert one to
    // the other. A frame with no size counts as ratio 1, which avoids a division by zero.
    const Size frame = view.getFrameSize();
    const float rx = frame.width > 0.0f ? static_cast<float>(width) / frame.width : 1.0f;
    const float ry = frame.height > 0.0f ? static_cast<float>(height) / frame.height : 1.0f;
    const Rect& viewport = view.getViewPortRect();
    _sx = view.getScaleX() * rx;
    _ox = viewport.origin.x * rx;
    // World y runs up and pixel y runs down, hence the minus sign and the offset from the bottom.
    // With a target 600 high, a frame 300 high, scale 1 and viewport origin 0, _sy is -2 and _oy
    // 600: world y 0 lands on pixel 600 and world y 300 on pixel 0.
    _sy = -view.getScaleY() * ry;
    _oy = static_cast<float>(height) - viewport.origin.y * ry;
    setTarget(target);
    // Only the count goes back to zero. The entries of _held stay, so that holdBatch can use their
    // buffers again.
    _heldCount = 0;
    _pendingOccluders.clear();
    // Cleared to opaque black before the first draw, unless that draw covers the frame.
    _clearPending = true;
}

// Does the frame's clear at most once, and only when something needs it. The flag is lowered
// before the work, so later calls in the same frame return at once.
void SdlRenderer::clearIfPending() {
    if (!_clearPending) return;
    _clearPending = false;
    if (holdingBack()) {
        // Held back as a batch of its own before what is being batched: a black quad over the
        // whole frame, replacing.
        const float w = static_cast<float>(_width), h = static_cast<float>(_height);
        // The quad carries no texture, and SDL_BLENDMODE_NONE makes it overwrite whatever the
        // target held before.
        const SDL_Color black{0, 0, 0, 255};
        std::vector<SDL_Vertex> quad;
        for (const SDL_FPoint& q : {SDL_FPoint{0, 0}, SDL_FPoint{w, 0}, SDL_FPoint{w, h}, SDL_FPoint{0, h}})
            quad.push_back(SDL_Vertex{q, black, SDL_FPoint{0.0f, 0.0f}});
        std::vector<int> indices{0, 1, 2, 0, 2, 3};
        // holdBatch swaps its arguments with a stored entry, so even the empty list of occluders
        // has to be a variable.
        std::vector<SDL_Rect> none;
        holdBatch(nullptr, SDL_BLENDMODE_NONE, quad, indices, SDL_Rect{0, 0, _width, _height}, none);
        return;
    }
    // Drawing may be aimed at another target when the clear falls due. The clear must still reach
    // the frame's own target, and the earlier one is put back afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (previous != _frameTarget) SDL_SetRenderTarget(_renderer, _frameTarget);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    // SDL_RenderClear fills the whole target whatever clip rectangle is set, which is why the full
    // frame is added to the count below.
    SDL_RenderClear(_renderer);
    if (previous != _frameTarget) setTarget(previous);
    _stats.filledPixels += static_cast<double>(_width) * static_cast<double>(_height);
}

// Finishes the frame in a fixed order. The clear comes first, so a frame with no draws still turns
// black; then the last batch and any open stencil clips are closed; only then is the held-back
// list drawn, as those steps may still add to it.
void SdlRenderer::end() {
    clearIfPending();
    flush();
    if (!_clips.empty()) {
        debugLog("SdlRenderer: %zu stencil clip(s) left open at the end of the frame", _clips.size());
        while (!_clips.empty()) endClip();
    }
    drawHeldBack();
    if (!_clipRects.empty()) {
        _clipRects.clear();
        applyClipRect();
    }
    // The average number of times a pixel was written. A clear and one full-screen quad on a 100
    // by 100 frame write 20000 pixels, which gives 2 passes.
    if (_width > 0 && _height > 0)
        _stats.passes = _stats.filledPixels / (static_cast<double>(_width) * static_cast<double>(_height));
}

// The part of the frame that draws can reach. Only the top clip rectangle is read, because
// pushClipRect has already cut it to those beneath. The off-screen rectangle that stands for
// "nothing visible" misses the frame and yields an empty one.
SDL_Rect SdlRenderer::visibleRect() const {
    const SDL_Rect whole{0, 0, _width, _height};
    if (_clipRects.empty()) return whole;
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&whole, &_clipRects.back(), &both)) return SDL_Rect{0, 0, 0, 0};
    return both;
}

double SdlRenderer::coveredPixels(const std::vector<SDL_Vertex>& vertices,
                                  const std::vector<int>& indices) const {
    return coveredPixels(vertices, indices, visibleRect());
}

// Sums the area of the triangles inside the clip rectangle. It is geometric area, not a count of
// rasterised pixels, and where triangles overlap the area counts once for each of them.
double SdlRenderer::coveredPixels(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                                  const SDL_Rect& clip) const {
    if (clip.w <= 0 || clip.h <= 0) return 0.0;
    const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
    const float x1 = static_cast<float>(clip.x + clip.w), y1 = static_cast<float>(clip.y + clip.h);
    double total = 0.0;
    // Each triangle cut to the clip rectangle (Sutherland-Hodgman), then its area.
    SDL_FPoint in[9], out[9];
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        int n = 3;
        for (int k = 0; k < 3; ++k)
            in[k] = vertices[static_cast<std::size_t>(indices[t + static_cast<std::size_t>(k)])].position;
        // The edges are taken in the order left, right, top, bottom, each cutting what the one
        // before left. A triangle wholly outside drops to no corners and ends the loop early.
        for (int edge = 0; edge < 4 && n > 0; ++edge) {
            auto inside = [&](const SDL_FPoint& p) {
                switch (edge) {
                case 0:
                    return p.x >= x0;
                case 1:
                    return p.x <= x1;
                case 2:
                    return p.y >= y0;
                default:
                    return p.y <= y1;
                }
            };
            auto cross = [&](const SDL_FPoint& a, const SDL_FPoint& b) {
                const float at = edge == 0 ? x0 : edge == 1 ? x1 : edge == 2 ? y0 : y1;
                const float da = edge < 2 ? a.x - at : a.y - at;
                const float db = edge < 2 ? b.x - at : b.y - at;
                // The fraction of the way from a to b at which the edge is met. With a.x -10, b.x
                // 30 and the edge at 0, f is -10 / -40 = 0.25. It is computed only when one point
                // is inside and the other outside, so the divisor is not zero.
                const float f = da / (da - db);
                return SDL_FPoint{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
            };
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const SDL_FPoint& a = in[i];
                const SDL_FPoint& b = in[(i + 1) % n];
                const bool ina = inside(a), inb = inside(b);
                if (ina) out[m++] = a;
                if (ina != inb) out[m++] = cross(a, b);
            }
            n = m;
            for (int i = 0; i < n; ++i) in[i] = out[i];
        }
        // The shoelace sum, twice the area, with a sign that depends on the winding; hence the
        // absolute value and the halving. Corners (0,0), (10,0), (0,10) sum to 100, an area of 50.
        double area = 0.0;
        for (int i = 0; i < n; ++i) {
            const SDL_FPoint& a = in[i];
            const SDL_FPoint& b = in[(i + 1) % n];
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        total += std::fabs(area) / 2.0;
    }
    return total;
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& world) const {
    return SDL_FPoint{world.x * _sx + _ox, world.y * _sy + _oy};
}

// The extent that draws must widen: that of the innermost clip's stencil while it is being drawn,
// otherwise that of its content. Null when no stencil clip is open. The pointer is into _clips, so
// it must not be kept while clips are opened or closed.
SdlRenderer::Bounds* SdlRenderer::currentBounds() {
    if (_clips.empty()) return nullptr;
    ClipLevel& level = _clips.back();
    return level.inStencil ? &level.mask : &level.content;
}

// Returns the picture's texture, uploading it on first use. Null means there is nothing to draw
// with: the image is empty or SDL would not take it. A handle from another renderer is replaced.
SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture) {
    if (SdlTextureHandle* handle = handleOf(texture, _alive)) return handle->texture;
    if (texture.getImage().empty()) return nullptr;
    // A picture the renderer cannot take (too large, say) is tried once: the handle keeps null.
    SDL_Texture* uploaded = upload(_renderer, texture.getImage(), 0, false);
    // The handle is a cache of the picture's pixels, so a const texture may carry it.
    const_cast<Texture2D&>(texture).setBackendHandle(std::make_unique<SdlTextureHandle>(_alive, uploaded));
    return uploaded;
}

// Scans the alpha bytes once and keeps the answer in the handle. Without a handle it answers 0,
// "not opaque", so textureFor or maskTextureFor must have run first. The scan stops at the first
// 0, as nothing can be lower.
std::uint8_t SdlRenderer::leastAlphaOf(const Texture2D& texture) {
    SdlTextureHandle* handle = handleOf(texture, _alive);
    if (!handle) return 0;
    if (handle->leastAlpha < 0) {
        const std::vector<std::uint8_t>& rgba = texture.getImage().getData();
        std::uint8_t least = 255;
        for (std::size_t i = 3; i < rgba.size() && least > 0; i += 4) least = std::min(least, rgba[i]);
        handle->leastAlpha = rgba.empty() ? 0 : least;
    }
    return static_cast<std::uint8_t>(handle->leastAlpha);
}

// Finds a rectangle of fully opaque texels around the middle of a region, in texels of the whole
// picture. It need not be the largest one. An empty rectangle means none was found, and each
// answer is kept by region.
SDL_Rect SdlRenderer::opaqueCoreOf(const Texture2D& texture, const SDL_Rect& region) {
    const SDL_Rect none{0, 0, 0, 0};
    SdlTextureHandle* handle = handleOf(texture, _alive);
    if (!handle) return none;
    const std::array<int, 4> key{region.x, region.y, region.w, region.h};
    if (auto it = handle->cores.find(key); it != handle->cores.end()) return it->second;
    // The entry is made and emptied before the search, so the early returns below also leave their
    // "none" in the cache and the region is not scanned again.
    SDL_Rect& core = handle->cores[key];
    core = none;
    const Image& image = texture.getImage();
    const int w = image.getWidth(), h = image.getHeight();
    const std::vector<std::uint8_t>& rgba = image.getData();
    SDL_Rect inside;
    const SDL_Rect whole{0, 0, w, h};
    if (rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 ||
        !SDL_IntersectRect(&region, &whole, &inside))
        return core;
    auto opaqueAt = [&](int x, int y) {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    3] == 255;
    };
    // The opaque run through the region's middle, each way; then the least inset of that
    // rectangle whose every texel is opaque (a panel's rounded corners cost a little).
    const int cx = inside.x + inside.w / 2, cy = inside.y + inside.h / 2;
    // The search grows outwards from the middle texel, so a region with a hole there has no core,
    // however opaque the rest may be.
    if (!opaqueAt(cx, cy)) return core;
    // x1 and y1 are one past the last opaque texel, so x1 - x0 is the width of the run.
    int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
    while (x0 > inside.x && opaqueAt(x0 - 1, cy)) --x0;
    while (x1 < inside.x + inside.w && opaqueAt(x1, cy)) ++x1;
    while (y0 > inside.y && opaqueAt(cx, y0 - 1)) --y0;
    while (y1 < inside.y + inside.h && opaqueAt(cx, y1)) ++y1;
    auto allOpaque = [&](int inset) {
        for (int y = y0 + inset; y < y1 - inset; ++y)
            for (int x = x0 + inset; x < x1 - inset; ++x)
                if (!opaqueAt(x, y)) return false;
        return true;
    };
    // A larger inset lies inside a smaller one, so once an inset is all opaque every larger one is
    // too, and halving finds the least. For a run of 20 by 10 that needs inset 2: hi starts at 5,
    // 2 passes, 1 fails, and the core is 16 by 6.
    int lo = 0, hi = std::min(x1 - x0, y1 - y0) / 2;
    if (!allOpaque(hi)) return core;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (allOpaque(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    // When the shorter side is even, the largest inset leaves no texels and passes the test
    // trivially; such a result stays "none".
    if (x1 - x0 - 2 * lo > 0 && y1 - y0 - 2 * lo > 0)
        core = SDL_Rect{x0 + lo, y0 + lo, x1 - x0 - 2 * lo, y1 - y0 - 2 * lo};
    return core;
}

// Returns the alpha-tested copy of a picture for one threshold, made on first use. textureFor is
// called first because it creates the handle that stores the copies. A failed copy is not stored,
// so the next call tries again.
SDL_Texture* SdlRenderer::maskTextureFor(const Texture2D& texture, std::uint8_t threshold) {
    if (!textureFor(texture)) return nullptr;
    SdlTextureHandle* handle = handleOf(texture, _alive);
    if (!handle) return nullptr;
    if (auto it = handle->masks.find(threshold); it != handle->masks.end()) return it->second;
    SDL_Texture* mask = upload(_renderer, texture.getImage(), threshold, true);
    if (mask) handle->masks.emplace(threshold, mask);
    return mask;
}

// Must be called before a draw adds its vertices. flush reads the current texture and blend mode,
// so the waiting batch has to go out before they change.
void SdlRenderer::batchFor(SDL_Texture* texture, SDL_BlendMode blend) {
    if ((texture != _batchTexture || blend != _batchBlend) && !_indices.empty()) flush();
    _batchTexture = texture;
    _batchBlend = blend;
}

// Sends the waiting batch on by one of three ways: recorded in the open stencil, held back for the
// end of the frame, or drawn now. In each case the vertex and index lists are empty afterwards.
void SdlRenderer::flush() {
    if (_indices.empty()) return;
    if (inPlace() && stencilMode()) {
        // Recorded: drawn into the mask once the stencil's boxes are known.
        _clips.back().stencil.push_back(
            StencilBatch{_batchTexture, std::move(_vertices), std::move(_indices)});
        // A moved-from vector may hold anything, so both are emptied explicitly before the next
        // quad takes its base index from their size.
        _vertices.clear();
        _indices.clear();
        return;
    }
    // This comes after the stencil branch, as recording draws nothing yet, and before the two
    // others, so that the black lies beneath this batch.
    clearIfPending();
    if (holdingBack()) {
        holdBatch(_batchTexture, _batchBlend, _vertices, _indices, visibleRect(), _pendingOccluders);
        // holdBatch has swapped in the buffers of an older entry, old contents included. They must
        // be emptied here or they would be drawn again with the next batch.
        _vertices.clear();
        _indices.clear();
        _pendingOccluders.clear();
        return;
    }
    _stats.filledPixels += coveredPixels(_vertices, _indices);
    // SDL takes the blend mode from the texture for textured geometry and from the renderer's draw
    // state for plain geometry, so it has to be set in the matching place.
    if (_batchTexture) {
        SDL_SetTextureBlendMode(_batchTexture, _batchBlend);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, _batchBlend);
    }
    if (SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size())) != 0) {
        // A failed batch is logged and dropped; the frame goes on and the statistics still count
        // it.
        debugLog("SdlRenderer: geometry not drawn: %s", SDL_GetError());
    }
    ++_stats.drawCalls;
    _vertices.clear();
    _indices.clear();
}

// Stores a batch to be drawn later, with the clip rectangle in force now, since that may have
// changed by then. The lists are swapped rather than copied, so the caller gets back an older
// entry's contents and must clear them.
void SdlRenderer::holdBatch(SDL_Texture* texture, SDL_BlendMode blend, std::vector<SDL_Vertex>& vertices,
                            std::vector<int>& indices, const SDL_Rect& clip,
                            std::vector<SDL_Rect>& occluders) {
    // _heldCount is the number of entries in use this frame; _held may be longer, and a new entry
    // is added only when all are taken.
    if (_held.size() <= _heldCount) _held.emplace_back();
    HeldBatch& held = _held[_heldCount++];
    held.texture = texture;
    held.blend = blend;
    held.vertices.swap(vertices);
    held.indices.swap(indices);
    held.clip = clip;
    Bounds box;
    for (const SDL_Vertex& v : held.vertices) box.add(v.position);
    // A pixel's margin: what the rasteriser may touch of it.
    SDL_Rect pixels{static_cast<int>(std::floor(box.minX)) - 1, static_cast<int>(std::floor(box.minY)) - 1, 0,
                    0};
    // Corners from x 10.2 to 19.5 give a left of 9 and a right of 21, so a width of 12, before the
    // clip rectangle cuts it.
    pixels.w = static_cast<int>(std::ceil(box.maxX)) + 1 - pixels.x;
    pixels.h = static_cast<int>(std::ceil(box.maxY)) + 1 - pixels.y;
    if (box.empty() || !SDL_IntersectRect(&pixels, &held.clip, &held.bounds))
        held.bounds = SDL_Rect{0, 0, 0, 0};
    held.occluders.swap(occluders);
}

// Appends one quad to the batch, corners in order around its edge. It also decides whether the
// frame's clear can be skipped and whether blending is needed. solid means that the quad marks a
// stencil over its whole area, opaque that each of its pixels has full alpha.
void SdlRenderer::queueQuad(SDL_Texture* texture, const Vec2 corners[4], const SDL_FPoint uv[4],
                            const SDL_Color& color, const AffineTransform& nodeToWorld, bool solid,
                            bool opaque) {
    Bounds* bounds = currentBounds();
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = toPixels(nodeToWorld.apply(corners[i]));
        if (bounds) bounds->add(p[i]);
    }
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // The sides may follow the axes in two ways, upright or turned by a quarter, so both pairings
    // are tried. The tolerance of a thousandth of a pixel absorbs rounding in the transform.
    const bool axisAligned =
        (near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x)) ||
        (near(p[0].x, p[1].x) && near(p[2].x, p[3].x) && near(p[0].y, p[3].y) && near(p[1].y, p[2].y));
    // Only a draw straight onto the unclipped frame can stand in for the clear. With a clip open
    // the clear stays pending, and flush sees to it.
    if (_clearPending && _clips.empty() && _clipRects.empty()) {
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const SDL_FPoint& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        // The first draw hides the whole frame: there is nothing to clear.
        if (_path == Path::Fast && opaque && axisAligned && x0 <= 0.0f && y0 <= 0.0f &&
            x1 >= static_cast<float>(_width) && y1 >= static_cast<float>(_height))
            _clearPending = false;
        else
            clearIfPending();
    }
    if (inPlace() && stencilMode()) addStencilBox(p, 4, solid && axisAligned);
    // Blending a pixel of full alpha gives the same result as replacing it, so opaque quads skip
    // the blending. The price is that a change between opaque and translucent quads starts a new
    // batch.
    batchFor(texture,
             opaque && _path == Path::Fast && !stencilMode() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // This has to follow batchFor: a flush there hands the pending occluders to the batch before,
    // and this quad's belongs with the batch it is about to join.
    if (holdingBack() && axisAligned) addOccluder(p, uv, _quadTexture, color, opaque);
    // Read only after batchFor, which may have emptied the list. For a second quad in a batch base
    // is 4, and its indices are 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i)
        _vertices.push_back(SDL_Vertex{p[i], color, texture ? uv[i] : SDL_FPoint{0.0f, 0.0f}});
    for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
    ++_stats.quads;
}

// Appends loose triangles, untextured and always blended. They are not tested for covering the
// frame, so a pending clear is done first.
void SdlRenderer::queueTriangles(const Vec2* vertices, std::size_t count, const SDL_Color& color,
                                 const AffineTransform& nodeToWorld) {
    clearIfPending();
    batchFor(nullptr, SDL_BLENDMODE_BLEND);
    Bounds* bounds = currentBounds();
    // Points that do not complete a triangle are dropped: of 8, the first 6 are used.
    const std::size_t whole = count - count % 3;
    const std::size_t first = _vertices.size();
    for (std::size_t i = 0; i < whole; ++i) {
        const SDL_FPoint p = toPixels(nodeToWorld.apply(vertices[i]));
        if (bounds) bounds->add(p);
        _indices.push_back(static_cast<int>(_vertices.size()));
        _vertices.push_back(SDL_Vertex{p, color, SDL_FPoint{0.0f, 0.0f}});
    }
    if (inPlace() && stencilMode() && whole > 0) {
        // The points are read back from the batch, where they are already in pixels.
        std::vector<SDL_FPoint> points(whole);
        for (std::size_t i = 0; i < whole; ++i) points[i] = _vertices[first + i].position;
        addStencilBox(points.data(), whole, false);
    }
    _stats.triangles += whole / 3;
}

// Draws a picture, or marks the open stencil with it. It chooses the texture and colour, works out
// which texel each corner shows, then tries a plain copy on a software renderer and otherwise
// queues two triangles. A quad with no texture or no size draws nothing.
void SdlRenderer::drawTexturedQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) {
    if (!quad.texture || quad.destination.size.width <= 0.0f || quad.destination.size.height <= 0.0f) return;
    const Texture2D& texture = *quad.texture;
    const float tw = static_cast<float>(texture.getPixelsWide());
    const float th = static_cast<float>(texture.getPixelsHigh());
    if (tw <= 0.0f || th <= 0.0f) return;

    SDL_Color color = toSdl(quad.color);
    SDL_Texture* sdlTexture = nullptr;
    bool textured = true;
    bool solid = true;
    bool opaque = false;
    if (stencilMode()) {
        const float threshold = _clips.back().threshold;
        if (threshold >= 1.0f) {
            // No alpha test: the whole quad marks the stencil.
            textured = false;
        } else {
            // The fragment's alpha is texel × vertex alpha; fold the vertex part into the test.
            const float vertexAlpha = quad.color.a / 255.0f;
            // A texel's alpha is at most 1, so the product cannot pass the test if the vertex
            // alpha alone does not. Leaving here also keeps a vertex alpha of zero out of the
            // division below.
            if (vertexAlpha <= threshold) return;
            const float texelThreshold = threshold / vertexAlpha;
            // With threshold 0.5 and vertex alpha 204 (0.8), the texel threshold is 0.625, or
            // 159.375, rounded down to 159. A texel of 160 gives 0.502 and passes; one of 159
            // gives 0.499 and does not.
            const auto texelAlpha = static_cast<std::uint8_t>(std::floor(texelThreshold * 255.0f));
            sdlTexture = maskTextureFor(texture, texelAlpha);
            if (!sdlTexture) return;
            // Every texel passes the test: the quad marks the stencil as a plain one would.
            solid = leastAlphaOf(texture) > texelAlpha;
        }
        color = kStencilWhite;
    } else {
        sdlTexture = textureFor(texture);
        if (!sdlTexture) return;
        // Both the tint and every texel must have full alpha. The test looks at the whole picture,
        // so one translucent texel outside textureRect also makes the quad count as translucent.
        // It comes after textureFor, which creates the handle it reads.
        opaque = quad.color.a == 255 && leastAlphaOf(texture) == 255;
    }

    const Rect& d = quad.destination;
    // The corners run bottom-left, bottom-right, top-right, top-left with y up; us and vs below
    // follow the same order.
    const Vec2 corners[4] = {{d.getMinX(), d.getMinY()},
                             {d.getMaxX(), d.getMinY()},
                             {d.getMaxX(), d.getMaxY()},
                             {d.getMinX(), d.getMaxY()}};
    // (u, v) of each corner in the picture, v up; a flip mirrors the picture in its quad.
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const Rect& r = quad.textureRect;
    SDL_FPoint uv[4];
    SDL_FPoint texel[4];
    for (int i = 0; i < 4; ++i) {
        const float u = quad.flippedX ? 1.0f - us[i] : us[i];
        const float v = quad.flippedY ? 1.0f - vs[i] : vs[i];
        float x, y;
        if (!quad.rotated) {
            x = r.origin.x + u * r.size.width;
            // v runs up while the rows of the picture run down, hence 1 - v.
            y = r.origin.y + (1.0f - v) * r.size.height;
        } else {
            // Stored turned a quarter clockwise: the picture's up runs right in the sheet.
            x = r.origin.x + v * r.size.height;
            // textureRect keeps the size of the upright picture, so its sides swap in the sheet.
            // For 40 by 20 stored at (100, 50), the bottom-left corner reads (100, 50), the
            // top-left (120, 50) and the bottom-right (100, 90).
            y = r.origin.y + u * r.size.width;
        }
        texel[i] = SDL_FPoint{x, y};
        uv[i] = SDL_FPoint{x / tw, y / th};
    }
    if (textured && _software && copyQuad(sdlTexture, corners, texel, color, nodeToWorld)) return;
    // queueQuad receives only the SDL texture, but addOccluder wants the engine's. It is passed
    // through this member and taken away again, so that a later plain rectangle is not mistaken
    // for a picture.
    _quadTexture = textured ? &texture : nullptr;
    queueQuad(textured ? sdlTexture : nullptr, corners, uv, color, nodeToWorld, solid, opaque);
    _quadTexture = nullptr;
}

// Draws the quad as one rotated copy instead of two triangles. It returns true when the quad is
// dealt with, even if there was nothing to see, and false only for a sheared quad, which the
// caller then queues.
bool SdlRenderer::copyQuad(SDL_Texture* texture, const Vec2 corners[4], const SDL_FPoint texel[4],
                           const SDL_Color& color, const AffineTransform& nodeToWorld) {
    clearIfPending();
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(nodeToWorld.apply(corners[i]));
    float x0 = texel[0].x, x1 = texel[0].x, y0 = texel[0].y, y1 = texel[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, texel[i].x);
        x1 = std::max(x1, texel[i].x);
        y0 = std::min(y0, texel[i].y);
        y1 = std::max(y1, texel[i].y);
    }
    // The screen points of the source's top-left, top-right and bottom-left corners.
    auto cornerAt = [&](float x, float y) {
        int best = 0;
        float bestDistance = 1e30f;
        for (int i = 0; i < 4; ++i) {
            const float d = std::fabs(texel[i].x - x) + std::fabs(texel[i].y - y);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return p[best];
    };
    const SDL_FPoint a = cornerAt(x0, y0), b = cornerAt(x1, y0), c = cornerAt(x0, y1);
    const float abx = b.x - a.x, aby = b.y - a.y, acx = c.x - a.x, acy = c.y - a.y;
    const float width = std::hypot(abx, aby), height = std::hypot(acx, acy);
    if (width <= 0.0f || height <= 0.0f) return true; // nothing to see
    // Only rectangles can be copies; a sheared quad goes to the triangles.
    if (std::fabs(abx * acx + aby * acy) > 0.01f * width * height) return false;
    // The copy is drawn at once, so what was queued before it must go out first to keep the order.
    flush();
    const double angle = std::atan2(aby, abx);
    // The source's down turned by the angle; pointing the other way, the picture is mirrored.
    const bool mirrored = acx * -std::sin(angle) + acy * std::cos(angle) < 0.0;
    const float cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4.0f,
                cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4.0f;
    const SDL_Rect source{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                          static_cast<int>(std::lround(x1)) - static_cast<int>(std::lround(x0)),
                          static_cast<int>(std::lround(y1)) - static_cast<int>(std::lround(y0))};
    if (source.w <= 0 || source.h <= 0) return true;
    // SDL turns the copy about the centre of its target when no pivot is given, so the unturned
    // rectangle is laid around the quad's centre.
    const SDL_FRect target{cx - width / 2.0f, cy - height / 2.0f, width, height};
    // queueQuad is bypassed here, so the clip's extent has to be widened by this method itself.
    if (Bounds* bounds = currentBounds())
        for (const SDL_FPoint& corner : p) bounds->add(corner);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(_renderer, texture, &source, &target, angle * 180.0 / 3.14159265358979323846, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    _stats.filledPixels += static_cast<double>(width) * static_cast<double>(height);
    // The texture is kept and shared by later draws, so its tint is set back to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++_stats.drawCalls;
    ++_stats.quads;
    return true;
}

// Draws or marks a plain rectangle. In a stencil there are no texels, so the colour's own alpha is
// tested against the threshold: the rectangle marks all of its area or none.
void SdlRenderer::drawSolidRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) {
    SDL_Color c = toSdl(color);
    if (stencilMode()) {
        const float threshold = _clips.back().threshold;
        if (threshold < 1.0f && color.a / 255.0f <= threshold) return;
        c = kStencilWhite;
    } else if (color.a == 0 && _path == Path::Fast) {
        return; // blended, it changes no pixel
    }
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    const SDL_FPoint none[4] = {};
    queueQuad(nullptr, corners, none, c, nodeToWorld, true, c.a == 255);
}

// Takes three points to a triangle. In a stencil the one colour decides for all of them, as in
// drawSolidRect. drawSegments may hand over an empty list, which ends at the first test.
void SdlRenderer::drawTriangles(const Vec2* vertices, std::size_t count, const Color4B& color,
                                const AffineTransform& nodeToWorld) {
    if (!vertices || count < 3) return;
    SDL_Color c = toSdl(color);
    if (stencilMode()) {
        const float threshold = _clips.back().threshold;
        if (threshold < 1.0f && color.a / 255.0f <= threshold) return;
        c = kStencilWhite;
    }
    queueTriangles(vertices, count, c, nodeToWorld);
}

// Takes the points in pairs, each a separate segment and not a joined line; a last odd point is
// ignored. The width is in the node's units, so the transform scales it too.
void SdlRenderer::drawSegments(const Vec2* points, std::size_t count, float width, const Color4B& color,
                               const AffineTransform& nodeToWorld) {
    if (!points || count < 2 || width <= 0.0f) return;
    std::vector<Vec2> triangles;
    triangles.reserve(count * 3);
    const float half = width / 2.0f;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        const Vec2 along = (points[i + 1] - points[i]).getNormalized();
        // A segment with no length has no direction to widen across, so it is left out.
        if (along == Vec2::ZERO) continue;
        // At right angles to the segment and half the width long. From (0,0) to (10,0) with width
        // 2, side is (0,1) and the corners are (0,-1), (10,-1), (10,1) and (0,1).
        const Vec2 side(-along.y * half, along.x * half);
        const Vec2 a = points[i] - side, b = points[i + 1] - side, c = points[i + 1] + side,
                   d = points[i] + side;
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
    drawTriangles(triangles.data(), triangles.size(), color, nodeToWorld);
}

// Narrows drawing to the box around the transformed rectangle; a turned one therefore clips to its
// upright bounding box. The flush comes first because the waiting batch belongs to the clip
// before.
void SdlRenderer::pushClipRect(const Rect& rect, const AffineTransform& nodeToWorld) {
    flush();
    Bounds box;
    for (const Vec2& corner : {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
                               Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(rect.getMinX(), rect.getMaxY())})
        box.add(toPixels(nodeToWorld.apply(corner)));
    SDL_Rect r;
    r.x = static_cast<int>(std::lround(box.minX));
    r.y = static_cast<int>(std::lround(box.minY));
    // The edges are rounded first and the width taken between them, so rectangles that share an
    // edge neither overlap nor leave a gap. From 10.4 to 20.6 gives 10 to 21, a width of 11.
    r.w = std::max(0, static_cast<int>(std::lround(box.maxX)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(box.maxY)) - r.y);
    // Each rectangle is cut to its parent before it is stored, so the top of the stack alone
    // describes the whole nesting.
    if (!_clipRects.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&_clipRects.back(), &r, &both)) both = SDL_Rect{r.x, r.y, 0, 0};
        r = both;
    }
    // SDL reads an empty clip rectangle as none; keep nothing visible instead.
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};
    _clipRects.push_back(r);
    applyClipRect();
}

// Goes back to the clip rectangle before. The flush must come before the pop, while the rectangle
// the waiting batch was queued under is still in force. A pop too many is logged and changes
// nothing.
void SdlRenderer::popClipRect() {
    if (_clipRects.empty()) {
        debugLog("SdlRenderer: popClipRect without pushClipRect");
        return;
    }
    flush();
    _clipRects.pop_back();
    applyClipRect();
}

// Runs a custom command in its place in the drawing order. The clear and the flush come first, so
// the command starts with an empty batch and what was queued earlier does not end up after it.
void SdlRenderer::addCommand(const CustomCommand& command) {
    clearIfPending();
    flush();
    // What is held back stays held: a command draws through this renderer too, after it.
    ++_stats.commands;
    command.execute();
}

} // namespace engine
