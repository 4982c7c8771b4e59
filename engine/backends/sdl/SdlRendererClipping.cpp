// Stencil clipping on SDL_Renderer, in place or in off-screen layers (see SdlRenderer.h).
#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

// Native 32-bit pixels, the software renderer's own format: no conversion when it blends.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

// Destination × mask alpha, colour and alpha alike.
const SDL_BlendMode kMaskKeep =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
// Destination × (1 − mask alpha).
const SDL_BlendMode kMaskCut = SDL_ComposeCustomBlendMode(
    SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
// "Over" for premultiplied colour.
const SDL_BlendMode kPremultipliedOver = SDL_ComposeCustomBlendMode(
    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

} // namespace

// In layers ------------------------------------------------------------------------------------

SdlRenderer::Layer& SdlRenderer::layerAt(std::size_t depth) {
    while (_layers.size() <= depth) _layers.emplace_back();
    // Level n of the clip stack draws into layer n, made on first use and made again when the
    // frame's size changes. Only the mask is measured, because both textures are created together
    // at one size. The returned reference points into `_layers`, so a later call that grows the
    // vector can invalidate it.
    Layer& layer = _layers[depth];
    int w = 0, h = 0;
    if (layer.mask) SDL_QueryTexture(layer.mask, nullptr, nullptr, &w, &h);
    if (!layer.mask || w != _width || h != _height) {
        if (layer.mask) SDL_DestroyTexture(layer.mask);
        if (layer.content) SDL_DestroyTexture(layer.content);
        layer.mask = SDL_CreateTexture(_renderer, kFormat, SDL_TEXTUREACCESS_TARGET, _width, _height);
        layer.content = SDL_CreateTexture(_renderer, kFormat, SDL_TEXTUREACCESS_TARGET, _width, _height);
        if (!layer.mask || !layer.content) debugLog("SdlRenderer: no clipping layer: %s", SDL_GetError());
    }
    return layer;
}

// Streaming rather than a target, because cpuComposite() fills it from memory. It can return null
// when SDL cannot create the texture; the caller then leaves the clip's content out.
SDL_Texture* SdlRenderer::compositeTexture() {
    int w = 0, h = 0;
    if (_composite) SDL_QueryTexture(_composite, nullptr, nullptr, &w, &h);
    if (!_composite || w != _width || h != _height) {
        if (_composite) SDL_DestroyTexture(_composite);
        _composite = SDL_CreateTexture(_renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, _width, _height);
        if (_composite) SDL_SetTextureBlendMode(_composite, SDL_BLENDMODE_BLEND);
    }
    return _composite;
}

// In place, every draw ends up in the frame. In layers the answer follows the top of the clip
// stack, so endClip() pops its level first and then gets the parent's target here.
SDL_Texture* SdlRenderer::currentTarget() const {
    if (_clips.empty() || inPlace()) return _frameTarget;
    const Layer& layer = _layers[_clips.size() - 1];
    return _clips.back().inStencil ? layer.mask : layer.content;
}

// SDL drops the clip rectangle when a texture becomes the target, so it has to be set again after
// each switch. Code that calls SDL_SetRenderTarget directly works without the engine's clip until
// it comes back through here.
void SdlRenderer::setTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(_renderer, target);
    applyClipRect();
}

// The last entry is enough: pushPixelClip() has already cut it to the entries below it.
void SdlRenderer::applyClipRect() {
    if (_clipRects.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
    } else {
        SDL_RenderSetClipRect(_renderer, &_clipRects.back());
    }
}

// What is queued so far belongs to the enclosing target, so the clear and the flush come before
// the new level is pushed. Pushed first, the level would put the renderer in stencil mode and
// those draws would count as part of the stencil.
void SdlRenderer::beginStencil(bool inverted, float alphaThreshold) {
    clearIfPending();
    flush();
    ClipLevel level;
    level.inverted = inverted;
    level.threshold = std::clamp(alphaThreshold, 0.0f, 1.0f);
    ++_stats.stencilClips;
    if (inPlace()) {
        // Recorded until the content begins (flush() keeps the stencil's batches).
        _clips.push_back(std::move(level));
        return;
    }
    // Taken before the push, the stack's size is the new level's index: the first clip gets layer
    // 0. Once the level is pushed, the same layer is found at `_clips.size() - 1`.
    Layer& layer = layerAt(_clips.size());
    _clips.push_back(level);
    setTarget(layer.mask);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    // SDL_RenderClear ignores the clip rectangle, which is why the whole layer is counted below.
    SDL_RenderClear(_renderer);
    _stats.filledPixels += static_cast<double>(_width) * static_cast<double>(_height);
}

// Ends the stencil of the innermost level and may run once per level; a second call is logged and
// ignored. The flush has to happen while `inStencil` is still true, or the last stencil draws
// would be taken for content.
void SdlRenderer::beginClippedContent() {
    if (_clips.empty() || !_clips.back().inStencil) {
        debugLog("SdlRenderer: clipped content without a stencil");
        return;
    }
    flush();
    _clips.back().inStencil = false;
    if (inPlace()) {
        beginInPlaceContent(_clips.back());
        return;
    }
    setTarget(_layers[_clips.size() - 1].content);
    // Drawn over transparency, the content ends up with premultiplied colour.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    _stats.filledPixels += static_cast<double>(_width) * static_cast<double>(_height);
}

// The flush runs with the level still on the stack, so the last draws are treated as its content.
// The level is popped before it is combined, so that currentTarget() and currentBounds() already
// mean the parent. A level closed while still in its stencil shows nothing and is just dropped.
void SdlRenderer::endClip() {
    if (_clips.empty()) {
        debugLog("SdlRenderer: endClip without beginStencil");
        return;
    }
    flush();
    if (inPlace()) {
        ClipLevel level = std::move(_clips.back());
        _clips.pop_back();
        if (!level.inStencil) endInPlaceClip(level);
        setTarget(currentTarget());
        return;
    }
    const ClipLevel level = _clips.back();
    const Layer layer = _layers[_clips.size() - 1];
    _clips.pop_back();
    if (!level.inStencil) composite(level, layer);
    setTarget(currentTarget());
}

// The answer is kept in `_gpuMasking` (-1 unknown, 0 no, 1 yes) and all three modes must be
// accepted for a yes. With no frame target to try them on, it returns false without storing that,
// so a later call tries again.
bool SdlRenderer::customBlendModes() {
    if (_gpuMasking < 0) {
        // Custom blend modes exist on the GL renderers, not on the software one. Tried on the
        // frame's target, whose own mode is put back.
        SDL_BlendMode was = SDL_BLENDMODE_NONE;
        if (!_frameTarget || SDL_GetTextureBlendMode(_frameTarget, &was) != 0) return false;
        _gpuMasking = SDL_SetTextureBlendMode(_frameTarget, kMaskKeep) == 0 &&
                              SDL_SetTextureBlendMode(_frameTarget, kMaskCut) == 0 &&
                              SDL_SetTextureBlendMode(_frameTarget, kPremultipliedOver) == 0
                          ? 1
                          : 0;
        SDL_SetTextureBlendMode(_frameTarget, was);
    }
    return _gpuMasking == 1;
}

bool SdlRenderer::gpuMasking(const Layer&) {
    return customBlendModes();
}

void SdlRenderer::composite(const ClipLevel& level, const Layer& layer) {
    // Only pixels the content touched can show; without inversion only those the mask does.
    Bounds area = level.content;
    // Content from x 10 to 50 and a mask from 60 to 90 give minX 60 and maxX 50, which empty()
    // reports as nothing to draw. Inverted, content far from the mask still shows, so the
    // content's bounds stay as they are.
    if (!level.inverted) {
        area.minX = std::max(area.minX, level.mask.minX);
        area.minY = std::max(area.minY, level.mask.minY);
        area.maxX = std::min(area.maxX, level.mask.maxX);
        area.maxY = std::min(area.maxY, level.mask.maxY);
    }
    if (area.empty()) return;
    SDL_Rect region;
    // One pixel of margin on each side, cut to the frame: 10.4 to 20.2 becomes x 9 and right 22, a
    // width of 13.
    region.x = std::max(0, static_cast<int>(std::floor(area.minX)) - 1);
    region.y = std::max(0, static_cast<int>(std::floor(area.minY)) - 1);
    const int right = std::min(_width, static_cast<int>(std::ceil(area.maxX)) + 1);
    const int bottom = std::min(_height, static_cast<int>(std::ceil(area.maxY)) + 1);
    region.w = right - region.x;
    region.h = bottom - region.y;
    if (region.w <= 0 || region.h <= 0) return;
    if (!layer.mask || !layer.content) return;
    if (gpuMasking(layer)) {
        // The mask's alpha scales the content (or what is left of it, inverted), then the
        // content, premultiplied as it was drawn over transparency, goes over the target.
        SDL_SetRenderTarget(_renderer, layer.content);
        // Drawing the mask over the content layer changes only the content: kMaskKeep multiplies
        // it by the mask's alpha, kMaskCut by what is left of 1.
        SDL_SetTextureBlendMode(layer.mask, level.inverted ? kMaskCut : kMaskKeep);
        SDL_RenderCopy(_renderer, layer.mask, &region, &region);
        SDL_SetTextureBlendMode(layer.mask, SDL_BLENDMODE_BLEND);
        // Back to the parent's target with its clip rectangle, so the combined picture is also cut
        // by any rectangle around this clip.
        setTarget(currentTarget());
        SDL_SetTextureBlendMode(layer.content, kPremultipliedOver);
        SDL_RenderCopy(_renderer, layer.content, &region, &region);
        SDL_SetTextureBlendMode(layer.content, SDL_BLENDMODE_BLEND);
        _stats.drawCalls += 2;
        _stats.filledPixels += 2.0 * static_cast<double>(region.w) * static_cast<double>(region.h);
    } else {
        cpuComposite(level, layer, region);
    }
    // For an enclosing clip this result is a draw like any other. Its own composite() works out
    // its region from these bounds and would cut the result off if they were not widened.
    if (Bounds* parent = currentBounds()) {
        parent->add(SDL_FPoint{static_cast<float>(region.x), static_cast<float>(region.y)});
        parent->add(SDL_FPoint{static_cast<float>(right), static_cast<float>(bottom)});
    }
}

// Does in memory what the blend modes do on the GPU, except that the mask is a yes or no per pixel
// here, not a scale. Both layers must be read before the target is switched back, since
// SDL_RenderReadPixels reads the current target.
void SdlRenderer::cpuComposite(const ClipLevel& level, const Layer& layer, const SDL_Rect& region) {
    SDL_Texture* out = compositeTexture();
    if (!out) return;

    const std::size_t n = static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h);
    _maskPixels.resize(n);
    _contentPixels.resize(n);
    SDL_SetRenderTarget(_renderer, layer.content);
    SDL_RenderReadPixels(_renderer, &region, kFormat, _contentPixels.data(), region.w * 4);
    SDL_SetRenderTarget(_renderer, layer.mask);
    SDL_RenderReadPixels(_renderer, &region, kFormat, _maskPixels.data(), region.w * 4);
    for (std::size_t i = 0; i < n; ++i) {
        // Alpha is the top byte of an ARGB8888 pixel; 127 leaves the pixel unmarked and 128 marks
        // it.
        const bool marked = (_maskPixels[i] >> 24) >= 128;
        const std::uint32_t c = _contentPixels[i];
        const std::uint32_t a = c >> 24;
        // A plain clip drops unmarked pixels, an inverted one marked pixels. Leaving out zero
        // alpha also keeps the division below from dividing by zero.
        if (marked == level.inverted || a == 0) {
            _contentPixels[i] = 0;
            continue;
        }
        // Back to straight alpha, so the layer blends like any picture.
        auto straight = [a](std::uint32_t channel) {
            // Rounded to the nearest: a channel of 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            // The limit of 255 stops a channel larger than its alpha from spilling into the next
            // byte.
            return std::min<std::uint32_t>(255, (channel * 255 + a / 2) / a);
        };
        _contentPixels[i] = (a << 24) | (straight((c >> 16) & 255) << 16) | (straight((c >> 8) & 255) << 8) |
                            straight(c & 255);
    }
    // Only this region is refreshed; the rest of the texture may hold pixels of earlier clips, so
    // the copy below must use the same region.
    SDL_UpdateTexture(out, &region, _contentPixels.data(), region.w * 4);
    setTarget(currentTarget());
    SDL_RenderCopy(_renderer, out, &region, &region);
    ++_stats.drawCalls;
    _stats.filledPixels += static_cast<double>(region.w) * static_cast<double>(region.h);
}

// In place -----------------------------------------------------------------------------------

namespace {

// Unlike SDL_HasIntersection, this also counts boxes that merely share an edge: one ending at x 10
// touches one starting at 10.
bool touches(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// More boxes than this are one box: each costs a few copies.
constexpr std::size_t kMaxBoxes = 16;

} // namespace

// Adds one primitive to the innermost level. Afterwards no two boxes in the list touch, and there
// are at most kMaxBoxes of them. `solidBounds` is the union of all solid rectangles, so it
// describes a real rectangle only when there is a single primitive, which is what
// beginInPlaceContent() checks.
void SdlRenderer::addStencilBox(const SDL_FPoint* points, std::size_t count, bool solidRectangle) {
    ClipLevel& level = _clips.back();
    Bounds bounds;
    for (std::size_t i = 0; i < count; ++i) bounds.add(points[i]);
    if (bounds.empty()) return;
    ++level.primitives;
    if (solidRectangle) {
        ++level.solidRectangles;
        level.solidBounds.add(SDL_FPoint{bounds.minX, bounds.minY});
        level.solidBounds.add(SDL_FPoint{bounds.maxX, bounds.maxY});
    }
    // A pixel's margin around the primitive: what the rasteriser may touch of it.
    SDL_Rect box;
    box.x = static_cast<int>(std::floor(bounds.minX)) - 1;
    box.y = static_cast<int>(std::floor(bounds.minY)) - 1;
    box.w = static_cast<int>(std::ceil(bounds.maxX)) + 1 - box.x;
    box.h = static_cast<int>(std::ceil(bounds.maxY)) + 1 - box.y;
    // Overlapping boxes become one, so that no pixel is kept aside twice.
    for (bool merged = true; merged;) {
        merged = false;
        // After a merge the search starts over: the grown box may now reach boxes already passed,
        // and the erase has invalidated the iterator.
        for (auto it = level.boxes.begin(); it != level.boxes.end(); ++it) {
            if (touches(*it, box)) {
                box = unite(*it, box);
                level.boxes.erase(it);
                merged = true;
                break;
            }
        }
    }
    level.boxes.push_back(box);
    if (level.boxes.size() > kMaxBoxes) {
        SDL_Rect all = level.boxes.front();
        for (const SDL_Rect& b : level.boxes) all = unite(all, b);
        level.boxes.assign(1, all);
    }
}

// Each entry lies within the one below it. One entry is pushed even when nothing is left visible,
// so one pop matches each push.
void SdlRenderer::pushPixelClip(const SDL_Rect& rect) {
    SDL_Rect r = rect;
    if (!_clipRects.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&_clipRects.back(), &r, &both)) both = SDL_Rect{r.x, r.y, 0, 0};
        r = both;
    }
    // SDL reads an empty clip rectangle as none; keep nothing visible instead.
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
    _clipRects.push_back(r);
    applyClipRect();
}

// Leaves `to` as the render target with clipping off, so the caller has to call setTarget() before
// normal drawing goes on. The target is switched before `from` is drawn because a texture cannot
// be read while it is the target.
void SdlRenderer::copyBox(SDL_Texture* from, SDL_Texture* to, const SDL_Rect& box, SDL_BlendMode blend) {
    SDL_SetRenderTarget(_renderer, to);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(from, &was);
    SDL_SetTextureBlendMode(from, blend);
    SDL_RenderCopy(_renderer, from, &box, &box);
    SDL_SetTextureBlendMode(from, was);
    ++_stats.drawCalls;
    _stats.filledPixels += static_cast<double>(box.w) * static_cast<double>(box.h);
}

// Picks the cheapest clip that gives the right picture: nothing at all, a clip rectangle, or a
// mask with kept pixels. `level` must still be on top of the clip stack, since its layer is found
// from the stack's size.
void SdlRenderer::beginInPlaceContent(ClipLevel& level) {
    const SDL_Rect visible = visibleRect();
    level.outerClip = visible;
    std::vector<SDL_Rect> boxes;
    for (const SDL_Rect& box : level.boxes) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&box, &visible, &cut)) boxes.push_back(cut);
    }
    const SDL_Rect nothing{0, 0, 0, 0};
    if (boxes.empty()) {
        // No stencil where anything shows: an inverted clipper shows all of it, a plain one none.
        level.kind = InPlaceKind::ShowAll;
        if (!level.inverted) {
            level.kind = InPlaceKind::Rectangle;
            pushPixelClip(nothing);
            level.pushedClipRect = true;
        }
        level.stencil.clear();
        return;
    }
    if (level.primitives == 1 && level.solidRectangles == 1) {
        // One solid rectangle: the pixels whose centres it holds, as a clip rectangle.
        const Bounds& b = level.solidBounds;
        SDL_Rect rect;
        // Rounding from the centres makes the left edge inclusive and the right one exclusive:
        // 10.5 to 20.5 gives x 10 and width 10, pixels 10 to 19. Two stencils that share an edge
        // therefore never both claim a pixel.
        rect.x = static_cast<int>(std::ceil(b.minX - 0.5f));
        rect.y = static_cast<int>(std::ceil(b.minY - 0.5f));
        rect.w = static_cast<int>(std::ceil(b.maxX - 0.5f)) - rect.x;
        rect.h = static_cast<int>(std::ceil(b.maxY - 0.5f)) - rect.y;
        SDL_Rect inside = nothing;
        if (!SDL_IntersectRect(&rect, &visible, &inside)) inside = nothing;
        const bool coversAll = sameRect(inside, visible);
        if (!level.inverted) {
            // Covering all that is visible, it clips nothing and costs nothing.
            level.kind = coversAll ? InPlaceKind::ShowAll : InPlaceKind::Rectangle;
            if (!coversAll) {
                pushPixelClip(inside);
                level.pushedClipRect = true;
            }
            level.stencil.clear();
            return;
        }
        // Inverted and covering everything visible, the stencil hides all of the content. An
        // inverted rectangle that covers only part cannot be put as one clip rectangle and goes on
        // to the mask.
        if (coversAll) {
            level.kind = InPlaceKind::Rectangle;
            pushPixelClip(nothing);
            level.pushedClipRect = true;
            level.stencil.clear();
            return;
        }
    }
    level.kind = InPlaceKind::Masked;
    // What is held back goes to the frame first: its pixels are kept aside below.
    drawHeldBack();
    SDL_Rect all = boxes.front();
    for (const SDL_Rect& box : boxes) all = unite(all, box);
    // Not inverted, the content shows nowhere outside the stencil's boxes: one box for all.
    if (!level.inverted) boxes.assign(1, all);
    const std::size_t depth = _clips.size() - 1;
    const Layer& layer = layerAt(depth);
    // With no layers there is nowhere to keep pixels, so the content is drawn without this clip,
    // and endInPlaceClip() must not take the level for a masked one.
    if (!layer.mask || !layer.content) {
        level.kind = InPlaceKind::ShowAll;
        return;
    }
    // The mask, over the boxes only.
    SDL_SetRenderTarget(_renderer, layer.mask);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Without blending, the transparent fill replaces what an earlier clip left in the mask.
    // Blended, a colour of alpha 0 would change nothing.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    for (const SDL_Rect& box : boxes) {
        SDL_RenderFillRect(_renderer, &box);
        _stats.filledPixels += static_cast<double>(box.w) * static_cast<double>(box.h);
    }
    SDL_RenderSetClipRect(_renderer, &all);
    for (StencilBatch& batch : level.stencil) {
        // SDL_RenderGeometry takes its blend mode from the texture, or from the draw blend mode
        // when there is none. The latter was switched to NONE for the fill above.
        if (batch.texture) {
            SDL_SetTextureBlendMode(batch.texture, SDL_BLENDMODE_BLEND);
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(_renderer, batch.texture, batch.vertices.data(),
                           static_cast<int>(batch.vertices.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
        ++_stats.drawCalls;
        // coveredPixels() counts inside the current clip, so the stack is swapped for the mask's
        // area during the count and then put back.
        const std::vector<SDL_Rect> saved = std::move(_clipRects);
        _clipRects.assign(1, all);
        _stats.filledPixels += coveredPixels(batch.vertices, batch.indices);
        _clipRects = saved;
    }
    level.stencil.clear();
    // What is under the boxes now, kept where the content may not show: outside the mask
    // (plain) or inside it (inverted). The kept pixels carry that as their alpha.
    for (const SDL_Rect& box : boxes) {
        // For a plain clip with a mask alpha of a quarter, three quarters of the frame's pixel are
        // kept. At the end they go over the content: 0.75 of the old pixel plus 0.25 of the
        // content, so soft edges survive. This relies on the frame being opaque, as the kept alpha
        // comes from the frame's own.
        copyBox(_frameTarget, layer.content, box, SDL_BLENDMODE_NONE);
        copyBox(layer.mask, layer.content, box, level.inverted ? kMaskKeep : kMaskCut);
    }
    level.kept = boxes;
    setTarget(_frameTarget);
    // Only the kept boxes are restored at the end, so plain content must not be drawn outside
    // them. Inverted content may show there and needs no clip rectangle.
    if (!level.inverted) {
        pushPixelClip(all);
        level.pushedClipRect = true;
    }
}

// Runs after endClip() has popped the level and flushed its content. Clips that needed no mask
// stop early, leaving their batches held back, so later opaque draws can still hide them.
void SdlRenderer::endInPlaceClip(ClipLevel& level) {
    if (level.pushedClipRect && !_clipRects.empty()) {
        _clipRects.pop_back();
        applyClipRect();
    }
    if (level.kind != InPlaceKind::Masked) return;
    // The content has to be in the frame before the kept pixels go over it; batches drawn later
    // would cover them again.
    drawHeldBack();
    // The level is already off the stack, so the stack's size is its index, the same layer
    // beginInPlaceContent() found with size minus one. Clips nested in the content used deeper
    // layers and left this one's pixels alone.
    const std::size_t depth = _clips.size();
    if (depth >= _layers.size() || !_layers[depth].content) return;
    // The kept pixels back over the content, as premultiplied colour.
    for (const SDL_Rect& box : level.kept)
        copyBox(_layers[depth].content, _frameTarget, box, kPremultipliedOver);
}

} // namespace engine
