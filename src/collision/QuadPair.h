// The pair test of two prepared four-point outlines, four lanes at a time, on the world points
// alone: the edge equations are rebuilt from them exactly as preparation builds them, so every
// answer is the one the edge-by-edge test gives (no floating-point contraction in this project).
#pragma once

#include "collision/ShapeGeometry.h"

#include <cstdint>

namespace quad_pair {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// A prepared outline of four points: xs and ys of world points 0 to 3.
struct Quad {
    Float4 x, y;
};

inline Float4 splat(float v) {
    return Float4{v, v, v, v};
}

inline bool any(Int4 m) {
    return (m[0] | m[1] | m[2] | m[3]) != 0;
}

// Edge i runs from point first(i) to point second(i): edge 0 from 0 to 3, edge k from k - 1 to k.
inline Float4 firsts(Float4 v) {
    return __builtin_shufflevector(v, v, 0, 0, 1, 2);
}
inline Float4 seconds(Float4 v) {
    return __builtin_shufflevector(v, v, 3, 1, 2, 3);
}

// The coarse point rule (PolygonShape::isCollisionWithPoint) on the quad's edges.
inline bool coarseInside(const Quad& q, _point p) {
    const Float4 y1 = firsts(q.y), y2 = seconds(q.y), x1 = firsts(q.x), x2 = seconds(q.x);
    const Float4 px = splat(p.x), py = splat(p.y);
    const Int4 skipped = ((py < y1) & (py < y2)) | ((py > y1) & (py > y2)) | ((py == y1) & (py == y2));
    const Int4 counts = ~skipped & ((x1 >= px) | (x2 >= px));
    return ((counts[0] ^ counts[1] ^ counts[2] ^ counts[3]) & 1) != 0;
}

// Whether an edge of mine crosses an edge of theirs by _line_vs_line.
inline bool edgesCross(const Quad& mine, const Quad& theirs) {
    // Edge equations as ShapeLine::between(first, second) makes them: a·x + b·y + c.
    const Float4 mfx = firsts(mine.x), mfy = firsts(mine.y), msx = seconds(mine.x), msy = seconds(mine.y);
    const Float4 ma = msy - mfy, mb = mfx - msx, mc = mfy * msx - mfx * msy;
    const Float4 tfx = firsts(theirs.x), tfy = firsts(theirs.y), tsx = seconds(theirs.x),
                 tsy = seconds(theirs.y);
    const Float4 ta = tsy - tfy, tb = tfx - tsx, tc = tfy * tsx - tfx * tsy;
    // Their four lines at each of my points, and my four lines at each of their points.
    Float4 onTheirs[4], onMine[4];
    for (int k = 0; k < 4; ++k) {
        onTheirs[k] = ta * splat(mine.x[k]) + tb * splat(mine.y[k]) + tc;
        onMine[k] = ma * splat(theirs.x[k]) + mb * splat(theirs.y[k]) + mc;
    }
    constexpr int first[4] = {0, 0, 1, 2}, second[4] = {3, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        // My edge i strictly straddles their line j, lane j.
        const Int4 separated = ~(onTheirs[first[i]] * onTheirs[second[i]] >= splat(0));
        if (!any(separated)) continue;
        // Their edge j strictly straddles my line i: my line at their points first(j), second(j).
        const Float4 mine0 = Float4{onMine[0][i], onMine[0][i], onMine[1][i], onMine[2][i]};
        const Float4 mine1 = Float4{onMine[3][i], onMine[1][i], onMine[2][i], onMine[3][i]};
        if (any(separated & (mine0 * mine1 < splat(0)))) return true;
    }
    // Edges sharing an endpoint: a world point of each.
    Int4 shared = Int4{0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) shared |= (splat(mine.x[k]) == theirs.x) & (splat(mine.y[k]) == theirs.y);
    return any(shared);
}

} // namespace quad_pair
