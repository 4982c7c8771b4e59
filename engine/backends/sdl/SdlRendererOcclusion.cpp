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
    if (_heldCount == 0) return;
    // From the last batch to the first: each is cut around the opaque rectangles after it.
    std::vector<SDL_Rect> occluders, cut;
    for (std::size_t i = _heldCount; i-- > 0;) {
        HeldBatch& batch = _held[i];
        batch.pieces.clear();
        if (batch.bounds.w > 0 && batch.bounds.h > 0) batch.pieces.push_back(batch.bounds);
        for (const SDL_Rect& hole : occluders) {
            if (batch.pieces.empty()) break;
            cut.clear();
            for (const SDL_Rect& piece : batch.pieces) subtract(piece, hole, cut);
            if (cut.size() <= kMaxPieces) batch.pieces.swap(cut);
        }
        for (const SDL_Rect& o : batch.occluders) {
            if (occluders.size() < kMaxOccluders) {
                occluders.push_back(o);
                continue;
            }
            auto smallest =
                std::min_element(occluders.begin(), occluders.end(),
                                 [](const SDL_Rect& a, const SDL_Rect& b) { return areaOf(a) < areaOf(b); });
            if (areaOf(*smallest) < areaOf(o)) *smallest = o;
        }
    }
    for (std::size_t i = 0; i < _heldCount; ++i) {
        HeldBatch& batch = _held[i];
        if (batch.pieces.empty()) continue;
        if (batch.texture) {
            SDL_SetTextureBlendMode(batch.texture, batch.blend);
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, batch.blend);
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
    }
    _heldCount = 0;
    applyClipRect();
}

} // namespace engine
