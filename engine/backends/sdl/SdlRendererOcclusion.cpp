// Held back batches drawn only where no later opaque draw hides them (see SdlRenderer.h).
#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

// Each batch is cut into at most this many rectangles, and this many opaque rectangles of the
// later batches are kept, the largest.
constexpr std::size_t kMaxPieces = 8;
constexpr std::size_t kMaxOccluders = 8;

// Colour as by SDL_BLENDMODE_NONE, and the source's alpha written.
const SDL_BlendMode kWriteAlpha =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
// Colour as by SDL_BLENDMODE_BLEND, the destination's alpha kept.
const SDL_BlendMode kBlendKeepAlpha = SDL_ComposeCustomBlendMode(
    SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
    SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);

long long areaOf(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * static_cast<long long>(r.h);
}

// `r` without `hole`, as up to four rectangles appended to `out`.
void subtract(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&r, &hole, &cut)) {
        out.push_back(r);
        return;
    }
    const int right = r.x + r.w, bottom = r.y + r.h, cutRight = cut.x + cut.w, cutBottom = cut.y + cut.h;
    if (cut.y > r.y) out.push_back(SDL_Rect{r.x, r.y, r.w, cut.y - r.y});
    if (cutBottom < bottom) out.push_back(SDL_Rect{r.x, cutBottom, r.w, bottom - cutBottom});
    if (cut.x > r.x) out.push_back(SDL_Rect{r.x, cut.y, cut.x - r.x, cut.h});
    if (cutRight < right) out.push_back(SDL_Rect{cutRight, cut.y, right - cutRight, cut.h});
}

} // namespace

void SdlRenderer::addOccluder(const SDL_FPoint p[4], const SDL_FPoint uv[4], const Texture2D* texture,
                              const SDL_Color& color, bool opaque) {
    if (color.a != 255) return;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    if (!opaque) {
        // The opaque middle of the picture's region, where the quad maps texels to pixels
        // without a quarter turn: x from u, y from v.
        if (!texture) return;
        const float tw = static_cast<float>(texture->getPixelsWide());
        const float th = static_cast<float>(texture->getPixelsHigh());
        const float tx0 = uv[0].x * tw, ty0 = uv[0].y * th, tx2 = uv[2].x * tw, ty2 = uv[2].y * th;
        if (std::fabs(tx2 - tx0) < 1.0f || std::fabs(ty2 - ty0) < 1.0f) return;
        const float ax = (p[2].x - p[0].x) / (tx2 - tx0), ay = (p[2].y - p[0].y) / (ty2 - ty0);
        for (int i : {1, 3}) {
            const float x = p[0].x + (uv[i].x * tw - tx0) * ax, y = p[0].y + (uv[i].y * th - ty0) * ay;
            if (std::fabs(x - p[i].x) > 0.01f || std::fabs(y - p[i].y) > 0.01f) return;
        }
        SDL_Rect region;
        region.x = static_cast<int>(std::lround(std::min(tx0, tx2)));
        region.y = static_cast<int>(std::lround(std::min(ty0, ty2)));
        region.w = static_cast<int>(std::lround(std::max(tx0, tx2))) - region.x;
        region.h = static_cast<int>(std::lround(std::max(ty0, ty2))) - region.y;
        const SDL_Rect core = opaqueCoreOf(*texture, region);
        // A texel's margin: filtering reads the neighbours of the texels it lands between.
        if (core.w <= 2 || core.h <= 2) return;
        const float cx0 = static_cast<float>(core.x + 1), cx1 = static_cast<float>(core.x + core.w - 1);
        const float cy0 = static_cast<float>(core.y + 1), cy1 = static_cast<float>(core.y + core.h - 1);
        const float sx0 = p[0].x + (cx0 - tx0) * ax, sx1 = p[0].x + (cx1 - tx0) * ax;
        const float sy0 = p[0].y + (cy0 - ty0) * ay, sy1 = p[0].y + (cy1 - ty0) * ay;
        minX = std::min(sx0, sx1);
        maxX = std::max(sx0, sx1);
        minY = std::min(sy0, sy1);
        maxY = std::max(sy0, sy1);
    }
    // The pixels whose centres are well inside.
    SDL_Rect rect;
    rect.x = static_cast<int>(std::ceil(minX));
    rect.y = static_cast<int>(std::ceil(minY));
    rect.w = static_cast<int>(std::floor(maxX)) - rect.x;
    rect.h = static_cast<int>(std::floor(maxY)) - rect.y;
    const SDL_Rect visible = visibleRect();
    SDL_Rect inside;
    if (rect.w <= 0 || rect.h <= 0 || !SDL_IntersectRect(&rect, &visible, &inside)) return;
    // Small ones hide too little to pay for the cuts.
    if (100 * areaOf(inside) < static_cast<long long>(_width) * static_cast<long long>(_height)) return;
    _pendingOccluders.push_back(inside);
}

void SdlRenderer::drawHeldBack() {
    drawHeldBack(_heldCount, {});
}

void SdlRenderer::drawHeldBack(std::size_t count, const std::vector<SDL_Rect>& extraOccluders,
                               int frameAlpha) {
    count = std::min(count, _heldCount);
    if (count == 0) return;
    // From the last batch to the first: each is cut around the opaque rectangles after it.
    std::vector<SDL_Rect> occluders, cut;
    auto addOccluders = [&occluders](const std::vector<SDL_Rect>& more) {
        for (const SDL_Rect& o : more) {
            if (occluders.size() < kMaxOccluders) {
                occluders.push_back(o);
                continue;
            }
            auto smallest =
                std::min_element(occluders.begin(), occluders.end(),
                                 [](const SDL_Rect& a, const SDL_Rect& b) { return areaOf(a) < areaOf(b); });
            if (areaOf(*smallest) < areaOf(o)) *smallest = o;
        }
    };
    addOccluders(extraOccluders);
    // A black dim over the whole frame, with nothing drawn before this: it darkens what is
    // held under it instead (their colours scaled, as blending is linear in them).
    std::size_t dimmed = 0; // the batches before the last such dim
    if (!_frameDrawn)
        for (std::size_t i = 0; i < count; ++i) {
            const SDL_BlendMode blend = _held[i].blend;
            if (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) break;
            if (isBlackDim(_held[i])) dimmed = i;
        }
    for (std::size_t i = count; i-- > 0;) {
        HeldBatch& batch = _held[i];
        batch.pieces.clear();
        if (dimmed > 0 && i <= dimmed) {
            if (isBlackDim(batch)) {
                const int keep = 255 - batch.vertices[0].color.a;
                for (std::size_t j = 0; j < i; ++j)
                    for (SDL_Vertex& v : _held[j].vertices) {
                        v.color.r = static_cast<Uint8>((v.color.r * keep + 127) / 255);
                        v.color.g = static_cast<Uint8>((v.color.g * keep + 127) / 255);
                        v.color.b = static_cast<Uint8>((v.color.b * keep + 127) / 255);
                    }
                continue;
            }
        }
        if (batch.bounds.w > 0 && batch.bounds.h > 0) batch.pieces.push_back(batch.bounds);
        // The largest first: the small ones cut what is left of it, not the other way.
        std::sort(occluders.begin(), occluders.end(),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return areaOf(a) > areaOf(b); });
        for (const SDL_Rect& hole : occluders) {
            if (batch.pieces.empty()) break;
            cut.clear();
            for (const SDL_Rect& piece : batch.pieces) subtract(piece, hole, cut);
            if (cut.size() <= kMaxPieces) batch.pieces.swap(cut);
        }
        // Writing the alpha, only opaque batches may hide others: a blended batch keeps the
        // alpha of what it covers.
        if (frameAlpha < 0 || batch.blend == SDL_BLENDMODE_NONE) addOccluders(batch.occluders);
    }
    for (std::size_t i = 0; i < count; ++i) {
        HeldBatch& batch = _held[i];
        if (batch.pieces.empty()) continue;
        SDL_BlendMode blend = batch.blend;
        if (frameAlpha >= 0) {
            // Opaque batches write the alpha (carried by their vertices: the colour is the
            // texel's); blended ones blend colour as ever and leave the alpha.
            if (blend == SDL_BLENDMODE_NONE) {
                blend = kWriteAlpha;
                for (SDL_Vertex& v : batch.vertices) v.color.a = static_cast<Uint8>(frameAlpha);
            } else {
                blend = kBlendKeepAlpha;
            }
        }
        if (batch.texture) {
            SDL_SetTextureBlendMode(batch.texture, blend);
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, blend);
        }
        for (const SDL_Rect& piece : batch.pieces) {
            SDL_RenderSetClipRect(_renderer, &piece);
            if (SDL_RenderGeometry(_renderer, batch.texture, batch.vertices.data(),
                                   static_cast<int>(batch.vertices.size()), batch.indices.data(),
                                   static_cast<int>(batch.indices.size())) != 0) {
                debugLog("SdlRenderer: geometry not drawn: %s", SDL_GetError());
            }
            ++_stats.drawCalls;
            _stats.filledPixels += coveredPixels(batch.vertices, batch.indices, piece);
        }
        if (batch.texture && blend != batch.blend) SDL_SetTextureBlendMode(batch.texture, batch.blend);
        _frameDrawn = true;
    }
    // What is left moves to the front, each slot keeping its storage.
    for (std::size_t i = count; i < _heldCount; ++i) std::swap(_held[i - count], _held[i]);
    _heldCount -= count;
    applyClipRect();
}

bool SdlRenderer::isBlackDim(const HeldBatch& batch) const {
    if (batch.texture || batch.blend != SDL_BLENDMODE_BLEND || batch.vertices.size() != 4 ||
        batch.indices.size() != 6 || !coversFrame(batch))
        return false;
    const SDL_Color c = batch.vertices[0].color;
    if (c.r != 0 || c.g != 0 || c.b != 0 || c.a == 0 || c.a == 255) return false;
    for (const SDL_Vertex& v : batch.vertices)
        if (v.color.r != 0 || v.color.g != 0 || v.color.b != 0 || v.color.a != c.a) return false;
    return true;
}

bool SdlRenderer::coversFrame(const HeldBatch& batch) const {
    if (batch.clip.x != 0 || batch.clip.y != 0 || batch.clip.w != _width || batch.clip.h != _height ||
        batch.vertices.size() != 4 || batch.indices.size() != 6)
        return false;
    // A quad as queued (triangles 0 1 2 and 0 2 3) whose corners are those of a rectangle
    // reaching past every edge of the frame.
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (std::size_t i = 0; i < 6; ++i)
        if (batch.indices[i] - batch.indices[0] != kQuad[i]) return false;
    const SDL_FPoint& a = batch.vertices[0].position;
    const SDL_FPoint& b = batch.vertices[1].position;
    const SDL_FPoint& c = batch.vertices[2].position;
    const SDL_FPoint& d = batch.vertices[3].position;
    const bool rectangle = (a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x) ||
                           (a.x == b.x && c.x == d.x && a.y == d.y && b.y == c.y);
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    return rectangle && std::min(a.x, c.x) <= 0.0f && std::min(a.y, c.y) <= 0.0f && std::max(a.x, c.x) >= w &&
           std::max(a.y, c.y) >= h;
}

std::vector<SDL_Rect> SdlRenderer::contentOccluders(std::size_t first,
                                                    const std::vector<SDL_Rect>& boxes) const {
    std::vector<SDL_Rect> occluders, cut;
    for (std::size_t i = first; i < _heldCount; ++i) {
        for (const SDL_Rect& o : _held[i].occluders) {
            std::vector<SDL_Rect> pieces{o};
            for (const SDL_Rect& box : boxes) {
                cut.clear();
                for (const SDL_Rect& piece : pieces) subtract(piece, box, cut);
                pieces.swap(cut);
            }
            occluders.insert(occluders.end(), pieces.begin(), pieces.end());
        }
    }
    return occluders;
}

} // namespace engine
