// The engine's drawing on an SDL_Renderer: every primitive becomes SDL_RenderGeometry
// triangles; consecutive primitives of one texture and blend mode go out as one call. On
// SDL's software renderer textured rectangles are copies instead (one call each): its
// triangle rasteriser reads past the edges of large textures.
// SDL's renderers have no stencil buffer, so clipping to a stencil takes one of two ways:
// - in place (the GL renderers, which have custom blend modes): the stencil is recorded, not
//   drawn, until the content begins. A stencil that is one solid axis-aligned rectangle is a
//   clip rectangle (nothing at all when it covers what is visible); an empty one shows all or
//   nothing. Otherwise the mask is drawn only over the stencil's own boxes, what is under them
//   is kept aside, the content is drawn straight into the frame, and at the end the kept pixels
//   go back where the content may not show. The cost follows the stencil's boxes, not the
//   screen, and nested clippers need no target of their own.
// - in layers (the software renderer, and as the reference the in-place way is checked
//   against): the stencil and the content go into full-size off-screen targets that are
//   combined with custom blend modes, or on the CPU on the software renderer.
// Clipping to a rectangle uses the renderer's clip rectangle. A fully opaque picture drawn
// untinted is copied without blending, and the frame's clear is left out when its first draw
// is such a picture covering the whole frame.
// On the fast path with clipping in place, the frame's batches are held back until something
// reads the frame (a masked clip, the frame's end) and then drawn only where
// no later opaque draw hides them: each batch is cut, by clip rectangles, around the opaque
// rectangles of the batches after it (opaque pictures, and the opaque middle of a picture
// such as a panel), and left out where they hide it all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/Renderer.h"

namespace engine {

class Texture2D;
class View;

class SdlRenderer : public Renderer {
public:
    struct Stats {
        std::size_t drawCalls = 0; // SDL_RenderGeometry and copy calls
        std::size_t quads = 0;
        std::size_t triangles = 0;
        std::size_t stencilClips = 0;
        std::size_t commands = 0;
        // Pixels written (geometry, clears, copies) and that over the frame's size: how many
        // full-screen passes the frame cost.
        double filledPixels = 0.0;
        double passes = 0.0;
    };
    enum class Clipping { InPlace, Layers };
    // Fast: clipping in place where the renderer can, opaque pictures copied, the clear left
    // out under a covering picture. Reference: the straightforward way (clipping in layers,
    // everything blended, every frame cleared), which draws the same pictures.
    enum class Path { Fast, Reference };

    // Not owned; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A frame into `target` (a render-target texture of width × height pixels), cleared to
    // opaque black, with design space mapped through the view's viewport.
    void begin(SDL_Texture* target, int width, int height, const View& view);
    // Sends what is still batched; unbalanced clips are closed with a log line.
    void end();
    const Stats& getStats() const { return _stats; }
    bool isSoftware() const { return _software; }
    // Takes effect at the next frame's begin().
    void setPath(Path path) { _path = path; }
    Path getPath() const { return _path; }
    // How this frame clips: in place on the fast path where the renderer has custom blend modes.
    Clipping getClipping() const { return _clipping; }

    void drawTexturedQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) override;
    void drawSolidRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) override;
    void drawTriangles(const Vec2* vertices, std::size_t count, const Color4B& color,
                       const AffineTransform& nodeToWorld) override;
    void drawSegments(const Vec2* points, std::size_t count, float width, const Color4B& color,
                      const AffineTransform& nodeToWorld) override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void beginClippedContent() override;
    void endClip() override;
    void pushClipRect(const Rect& rect, const AffineTransform& nodeToWorld) override;
    void popClipRect() override;
    void addCommand(const CustomCommand& command) override;
    void nodeVisited(const Node&, const AffineTransform&) override {}

    // The renderer's texture for an engine texture, uploaded on first use.
    SDL_Texture* textureFor(const Texture2D& texture);

private:
    struct Bounds {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        void add(const SDL_FPoint& p);
        bool empty() const { return maxX < minX; }
    };
    // A stencil's draw recorded in place, replayed into the mask once its boxes are known.
    struct StencilBatch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // What an in-place clip turned out to be once its stencil was seen.
    enum class InPlaceKind { Recording, ShowAll, Rectangle, Masked };
    struct ClipLevel {
        bool inverted = false;
        float threshold = 1.0f;
        bool inStencil = true;
        Bounds mask;
        Bounds content;
        // In place: the stencil's draws, the box of each, whether each is a solid
        // axis-aligned rectangle, and what the clip became.
        std::vector<StencilBatch> stencil;
        std::vector<SDL_Rect> boxes;
        std::size_t primitives = 0;
        std::size_t solidRectangles = 0;
        Bounds solidBounds;
        InPlaceKind kind = InPlaceKind::Recording;
        bool pushedClipRect = false;
        // The clip in force outside this level, and the boxes whose pixels were kept aside.
        SDL_Rect outerClip{0, 0, 0, 0};
        std::vector<SDL_Rect> kept;
    };
    struct Layer {
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
    };
    struct HeldBatch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Rect clip{0, 0, 0, 0};   // what is visible when it was queued
        SDL_Rect bounds{0, 0, 0, 0}; // its pixels, within the clip
        std::vector<SDL_Rect> occluders;
        std::vector<SDL_Rect> pieces; // where it is drawn
    };

    SDL_FPoint toPixels(const Vec2& world) const;
    bool stencilMode() const { return !_clips.empty() && _clips.back().inStencil; }
    Bounds* currentBounds();
    // Queues one textured or plain quad (corners in node space, bl br tr tl).
    // `solid`: in a stencil, every pixel of the quad marks it; `opaque`: drawn over the frame,
    // the quad hides what is under it (it is copied without blending).
    void queueQuad(SDL_Texture* texture, const Vec2 corners[4], const SDL_FPoint uv[4],
                   const SDL_Color& color, const AffineTransform& nodeToWorld, bool solid = true,
                   bool opaque = false);
    // Software renderer: a textured rectangle as one rotated, maybe mirrored copy. False
    // for a sheared quad, which needs triangles.
    bool copyQuad(SDL_Texture* texture, const Vec2 corners[4], const SDL_FPoint texel[4],
                  const SDL_Color& color, const AffineTransform& nodeToWorld);
    void queueTriangles(const Vec2* vertices, std::size_t count, const SDL_Color& color,
                        const AffineTransform& nodeToWorld);
    void batchFor(SDL_Texture* texture, SDL_BlendMode blend);
    void flush();
    // The frame's clear, done before anything else is drawn unless the first draw covers it.
    void clearIfPending();
    // The pixels a batch of triangles covers inside the clip, for the pass count.
    double coveredPixels(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) const;
    double coveredPixels(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                         const SDL_Rect& clip) const;
    // Held back batches (see above): whether this frame holds them back now, and the drawing
    // of those held so far.
    bool holdingBack() const { return inPlace() && !stencilMode(); }
    void drawHeldBack();
    // Takes the vertices, indices and occluders (leaving the vectors with old storage to reuse).
    void holdBatch(SDL_Texture* texture, SDL_BlendMode blend, std::vector<SDL_Vertex>& vertices,
                   std::vector<int>& indices, const SDL_Rect& clip, std::vector<SDL_Rect>& occluders);
    // A rectangle of pixels the quad being queued leaves opaque, in the batch it goes to.
    void addOccluder(const SDL_FPoint p[4], const SDL_FPoint uv[4], const Texture2D* texture,
                     const SDL_Color& color, bool opaque);
    // The largest rectangle of fully opaque texels inside `region` of the picture (cached).
    SDL_Rect opaqueCoreOf(const Texture2D& texture, const SDL_Rect& region);
    SDL_Rect visibleRect() const;
    void pushPixelClip(const SDL_Rect& rect);
    bool inPlace() const { return _clipping == Clipping::InPlace; }
    // In place: the box of a stencil's primitive.
    void addStencilBox(const SDL_FPoint* points, std::size_t count, bool solidRectangle);
    void beginInPlaceContent(ClipLevel& level);
    void endInPlaceClip(ClipLevel& level);
    // Copies `from` onto `to` over `box` with `blend` (for masks and kept pixels).
    void copyBox(SDL_Texture* from, SDL_Texture* to, const SDL_Rect& box, SDL_BlendMode blend);
    bool customBlendModes();
    void setTarget(SDL_Texture* target);
    void applyClipRect();
    SDL_Texture* currentTarget() const;
    SDL_Texture* maskTextureFor(const Texture2D& texture, std::uint8_t threshold);
    // The picture's least alpha (255: fully opaque), read once per texture.
    std::uint8_t leastAlphaOf(const Texture2D& texture);
    Layer& layerAt(std::size_t depth);
    SDL_Texture* compositeTexture();
    void composite(const ClipLevel& level, const Layer& layer);
    // Masks with blend modes on the GPU where the renderer has custom ones.
    bool gpuMasking(const Layer& layer);
    // Otherwise: reads both layers back and combines them in memory.
    void cpuComposite(const ClipLevel& level, const Layer& layer, const SDL_Rect& region);

    SDL_Renderer* _renderer;
    bool _software = false;
    // Textures uploaded by this renderer know it is gone once this expires.
    std::shared_ptr<char> _alive;
    SDL_Texture* _frameTarget = nullptr;
    int _width = 0;
    int _height = 0;
    // Design point → target pixel: x·sx + ox, y·sy + oy (y already flipped down).
    float _sx = 1.0f, _sy = -1.0f, _ox = 0.0f, _oy = 0.0f;

    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    SDL_Texture* _batchTexture = nullptr;
    SDL_BlendMode _batchBlend = SDL_BLENDMODE_BLEND;

    std::vector<ClipLevel> _clips;
    std::vector<Layer> _layers;
    SDL_Texture* _composite = nullptr;
    int _gpuMasking = -1; // unknown until the first clip
    Path _path = Path::Reference;
    Clipping _clipping = Clipping::InPlace;
    bool _clearPending = false;
    std::vector<HeldBatch> _held;
    std::size_t _heldCount = 0;
    std::vector<SDL_Rect> _pendingOccluders;
    // The texture of the quad being queued, for its opaque middle.
    const Texture2D* _quadTexture = nullptr;
    std::vector<std::uint32_t> _maskPixels;
    std::vector<std::uint32_t> _contentPixels;
    std::vector<SDL_Rect> _clipRects;
    Stats _stats;
};

} // namespace engine
