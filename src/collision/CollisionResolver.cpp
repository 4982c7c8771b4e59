// Filing, the per-frame pair passes with their contact bookkeeping, and the area queries.
#include "collision/CollisionResolver.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"
#include "collision/PolygonShape.h"
#include "collision/RectShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Below this many pairs a pass checks every pair's boxes; above it, it sorts one group by x first.
constexpr size_t sortedPassThreshold = 4096;

template <class T> void eraseAll(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

// One active shape of a pass, with a copy of what the box rejection needs.
struct CollisionResolver::Candidate {
    ShapeCollision* shape;
    // Set for a prepared polygon with finite world coordinates; pairs of two such shapes may be skipped.
    const PolygonShape* polygon;
    float minX, minY, maxX, maxY; // unbounded for shapes without a box

    _point first; // world point 0
    // Not boxed, or the coarse point rule may count it from afar: every pair with it is examined.
    bool special;
};

CollisionResolver::CollisionResolver() {
    shapes.reserve(contactTableSize);
    currentPairs.reserve(contactTableSize);
    activePairs.reserve(contactTableSize);
    endedPairs.reserve(contactTableSize);
}

CollisionResolver::~CollisionResolver() {
    for (CollisionGroup* g : groups) delete g;
    for (ShapeCollision* s : shapes) delete s;
    beginHandlers.clear();
    endHandlers.clear();
}

ShapeCollision* CollisionResolver::createShape(int kind) {
    ShapeCollision* shape = nullptr;
    switch (kind) {
    case 1:
        shape = new PolygonShape();
        break;
    case 2:
        shape = new RectShape();
        break;
    case 3:
        shape = new CircleShape();
        break;
    default:
        collisionLog("CollisionResolver: no shape of kind %d", kind);
        return nullptr;
    }
    addShape(shape);
    return shape;
}

void CollisionResolver::addShape(ShapeCollision* shape) {
    shapes.push_back(shape);
    pending.push_back(shape);
}

void CollisionResolver::addShapeToGroup(ShapeCollision* shape) {
    CollisionGroup* found = nullptr;
    for (CollisionGroup* g : groups) {
        if (g->category == shape->categoryBits && g->mask == shape->maskBits) {
            found = g;
            break;
        }
    }
    if (!found) {
        found = new CollisionGroup(shape->categoryBits, shape->maskBits);
        groups.push_back(found);
    }
    shape->group = found;
    found->shapes.push_back(shape);
}

void CollisionResolver::resolve() {
    // Bits are read once, here: an object sets them before the next frame and keeps them.
    for (ShapeCollision* s : pending) addShapeToGroup(s);
    pending.clear();
    for (ShapeCollision* s : shapes) s->preparingShapeBeforeCollision();
    for (size_t i = 0; i < groups.size(); ++i) {
        for (size_t j = i + 1; j < groups.size(); ++j) {
            CollisionGroup* gi = groups[i];
            CollisionGroup* gj = groups[j];
            if ((gi->mask & gj->category) != 0 && (gj->mask & gi->category) != 0) resolveWithGroup(gi, gj);
        }
    }
}

void CollisionResolver::resolveWithGroup(CollisionGroup* a, CollisionGroup* b) {
    collectPairs(*a, *b);

    // The active table is shared by every pass but compared with this pass's pairs only, so with
    // several group pairs a lasting overlap ends and begins again each frame. Handlers rely on
    // nothing else and tolerate the repeats.
    sortOutActivePairs();

    // By index: a handler may remove shapes, which empties their entries in every table. New
    // pairs take the first empty active entry; the search resumes after the last one taken
    // unless a removal may have emptied an earlier one.
    size_t freeFrom = 0;
    uint64_t removalsSeen = contactRemovals;
    for (size_t k = 0; k < currentPairs.size(); ++k) {
        const ContactPair pair = currentPairs[k];
        if (pair.empty()) continue;
        if (removalsSeen != contactRemovals) {
            removalsSeen = contactRemovals;
            freeFrom = 0;
        }
        while (freeFrom < activePairs.size() && !activePairs[freeFrom].empty()) ++freeFrom;
        if (freeFrom < activePairs.size()) {
            activePairs[freeFrom] = pair;
        } else {
            appendPair(activePairs, pair, "active");
        }
        ++freeFrom;
        report(beginHandlers, pair);
    }
    for (size_t k = 0; k < endedPairs.size(); ++k) {
        const ContactPair pair = endedPairs[k];
        if (pair.first && pair.second) report(endHandlers, pair);
    }
    currentPairs.clear();
    endedPairs.clear();
}

void CollisionResolver::sortOutActivePairs() {
    // Every active entry still found in this pass empties the first equal current entry (in either
    // order); the others move to the ended table. Empty active entries change nothing either way.
    auto unordered = [](const ContactPair& p) {
        const auto x = reinterpret_cast<uintptr_t>(p.first), y = reinterpret_cast<uintptr_t>(p.second);
        return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
    };
    constexpr size_t indexAbove = 4096;
    if (activePairs.size() * currentPairs.size() <= indexAbove) {
        for (ContactPair& entry : activePairs) {
            if (entry.empty()) continue;
            auto found = std::find_if(currentPairs.begin(), currentPairs.end(), [&](const ContactPair& c) {
                return (c.first == entry.first && c.second == entry.second) ||
                       (c.first == entry.second && c.second == entry.first);
            });
            if (found != currentPairs.end()) {
                *found = {};
            } else {
                appendPair(endedPairs, entry, "ended");
                entry = {};
            }
        }
        return;
    }
    // Many pairs: the same matching through a hash of the current table, where every key leads to
    // its entries in table order.
    constexpr uint32_t none = UINT32_MAX;
    size_t capacity = 16;
    while (capacity < 2 * currentPairs.size()) capacity *= 2;
    if (pairSlots.size() < capacity) pairSlots.assign(capacity, {});
    const size_t mask = capacity - 1;
    if (++pairStamp == 0) { // the stamps went round: forget every old one
        std::fill(pairSlots.begin(), pairSlots.end(), PairSlot{});
        pairStamp = 1;
    }
    auto slotFor = [&](const std::pair<uintptr_t, uintptr_t>& key) -> PairSlot& {
        size_t h = (key.first * 0x9E3779B97F4A7C15ull ^ key.second * 0xC2B2AE3D27D4EB4Full) >> 17;
        for (;; ++h) {
            PairSlot& slot = pairSlots[h & mask];
            if (slot.stamp != pairStamp || slot.key == key) return slot;
        }
    };
    pairNext.resize(currentPairs.size());
    for (size_t k = currentPairs.size(); k-- > 0;) {
        const auto key = unordered(currentPairs[k]);
        PairSlot& slot = slotFor(key);
        if (slot.stamp == pairStamp) {
            pairNext[k] = slot.head;
        } else {
            slot = {key, none, pairStamp};
            pairNext[k] = none;
        }
        slot.head = uint32_t(k);
    }
    for (ContactPair& entry : activePairs) {
        if (entry.empty()) continue;
        PairSlot& slot = slotFor(unordered(entry));
        if (slot.stamp == pairStamp && slot.head != none) {
            currentPairs[slot.head] = {};
            slot.head = pairNext[slot.head];
        } else {
            appendPair(endedPairs, entry, "ended");
            entry = {};
        }
    }
}

void CollisionResolver::appendPair(std::vector<ContactPair>& table, ContactPair pair, const char* name) {
    if (table.size() == table.capacity()) {
        collisionLog("CollisionResolver: more than %zu pairs in the %s contact table, growing it",
                     table.size(), name);
    }
    table.push_back(pair);
}

void CollisionResolver::report(const std::map<uint64_t, _CollisionCallbackInfo>& handlers,
                               const ContactPair& pair) {
    // A copy: the handler may register or remove handlers while it runs.
    auto it = handlers.find(handlerKey(pair.first->collisionType, pair.second->collisionType));
    if (it != handlers.end()) {
        const _CollisionCallbackInfo handler = it->second;
        handler(pair.first, pair.second);
        return;
    }
    it = handlers.find(handlerKey(pair.second->collisionType, pair.first->collisionType));
    if (it != handlers.end()) {
        const _CollisionCallbackInfo handler = it->second;
        handler(pair.second, pair.first);
    }
}

void CollisionResolver::gather(const CollisionGroup& group, std::vector<Candidate>& out) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    out.clear();
    for (ShapeCollision* s : group.shapes) {
        if (!s->active) continue;
        // Filled in place: building a temporary and copying it stalls on the partly written copy.
        Candidate& c = out.emplace_back();
        c.shape = s;
        const auto* p = s->shapeType == 1 ? static_cast<const PolygonShape*>(s) : nullptr;
        if (p && !p->points.empty() && !p->worldPoints.empty() && p->worldBounds().finite) {
            const PolygonShape::WorldBounds& b = p->worldBounds();
            c.polygon = p;
            c.minX = b.minX;
            c.minY = b.minY;
            c.maxX = b.maxX;
            c.maxY = b.maxY;
            c.first = p->worldPoints[0];
            c.special = b.leftHitCount != 0;
        } else {
            c.polygon = nullptr;
            c.minX = c.minY = -inf;
            c.maxX = c.maxY = inf;
            c.first = {};
            c.special = true;
        }
    }
}

void CollisionResolver::Boxes::fill(const std::vector<Candidate>& from) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const size_t quads = (from.size() + 3) / 4;
    for (auto* v : {&minX, &minY, &maxX, &maxY}) v->assign(quads, splat(0));
    special.assign(quads, Int4{0, 0, 0, 0});
    for (size_t j = 0; j < quads * 4; ++j) {
        const size_t q = j / 4, lane = j % 4;
        if (j < from.size()) {
            const Candidate& c = from[j];
            minX[q][lane] = c.minX;
            minY[q][lane] = c.minY;
            maxX[q][lane] = c.maxX;
            maxY[q][lane] = c.maxY;
            special[q][lane] = c.special ? -1 : 0;
        } else {
            minX[q][lane] = minY[q][lane] = inf;
            maxX[q][lane] = maxY[q][lane] = -inf;
        }
    }
}

void CollisionResolver::testPair(const Candidate& a, const Candidate& b) {
    // Boxes strictly apart are decided here, without a call, unless the coarse point rule could
    // still hold; the shape test itself gives the same answer.
    if (a.polygon && b.polygon &&
        (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) &&
        !PolygonShape::mayContainOutside(b.polygon->worldBounds(), a.first) &&
        !PolygonShape::mayContainOutside(a.polygon->worldBounds(), b.first)) {
        return;
    }
    if (a.shape->isCollisionWithShape(b.shape)) appendPair(currentPairs, {a.shape, b.shape}, "current");
}

void CollisionResolver::collectPairs(const CollisionGroup& groupA, const CollisionGroup& groupB) {
    gather(groupA, scratchA);
    gather(groupB, scratchB);
    if (scratchA.empty() || scratchB.empty()) return;
    const size_t nb = scratchB.size();
    boxesB.fill(scratchB);

    if (scratchA.size() * nb <= sortedPassThreshold) {
        for (const Candidate& a : scratchA) {
            if (a.special) {
                for (const Candidate& b : scratchB) testPair(a, b);
                continue;
            }
            // Four boxes at a time; most pairs end here.
            const Boxes::Float4 aMinX = Boxes::splat(a.minX), aMinY = Boxes::splat(a.minY);
            const Boxes::Float4 aMaxX = Boxes::splat(a.maxX), aMaxY = Boxes::splat(a.maxY);
            for (size_t q = 0; q < boxesB.special.size(); ++q) {
                const Boxes::Int4 look = ((aMaxX >= boxesB.minX[q]) & (boxesB.maxX[q] >= aMinX) &
                                          (aMaxY >= boxesB.minY[q]) & (boxesB.maxY[q] >= aMinY)) |
                                         boxesB.special[q];
                if (!(look[0] | look[1] | look[2] | look[3])) continue;
                for (size_t lane = 0; lane < 4; ++lane) {
                    if (look[lane]) testPair(a, scratchB[q * 4 + lane]);
                }
            }
        }
        return;
    }

    // Large pass: B's boxes sorted by left edge, so that each shape of A looks only at the run that
    // can overlap it in x, plus the few shapes that need a look whatever the distance. Each shape of
    // A tests its candidates in B's order, so the pairs are found in the same order as above.
    sortedB.clear();
    alwaysB.clear();
    heightsB.clear();
    double widestB = 0;
    for (uint32_t j = 0; j < nb; ++j) {
        const Candidate& b = scratchB[j];
        if (!b.polygon) {
            alwaysB.push_back(j);
            continue;
        }
        sortedB.push_back({b.minX, b.maxX, b.minY, b.maxY, j});
        widestB = std::max(widestB, double(b.maxX) - double(b.minX));
        // Shapes the coarse point rule may hit from afar, filed by the heights at which it can.
        const PolygonShape::WorldBounds& bounds = b.polygon->worldBounds();
        if (bounds.leftHitCount < 0) alwaysB.push_back(j);
        for (int h = 0; h < bounds.leftHitCount; ++h) heightsB.emplace_back(bounds.leftHitHeights[h], j);
    }
    std::sort(sortedB.begin(), sortedB.end(),
              [](const SortedBox& l, const SortedBox& r) { return l.minX < r.minX; });
    std::sort(heightsB.begin(), heightsB.end());

    for (const Candidate& a : scratchA) {
        if (a.special) {
            for (const Candidate& b : scratchB) testPair(a, b);
            continue;
        }
        candidates.assign(alwaysB.begin(), alwaysB.end());
        auto [from, to] = std::equal_range(heightsB.begin(), heightsB.end(), std::make_pair(a.first.y, 0u),
                                           [](const auto& l, const auto& r) { return l.first < r.first; });
        for (; from != to; ++from) {
            if (a.first.x < scratchB[from->second].minX) candidates.push_back(from->second);
        }
        // Slack on the window's left end: a superset of candidates is harmless, a miss is not.
        const double left = double(a.minX) - widestB - (std::fabs(double(a.minX)) + widestB + 1.0) * 1e-6;
        auto it = std::lower_bound(sortedB.begin(), sortedB.end(), left,
                                   [](const SortedBox& b, double x) { return double(b.minX) < x; });
        for (; it != sortedB.end() && it->minX <= a.maxX; ++it) {
            if (it->maxX >= a.minX && it->minY <= a.maxY && it->maxY >= a.minY)
                candidates.push_back(it->index);
        }
        if (candidates.size() > 1) {
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (uint32_t j : candidates) testPair(a, scratchB[j]);
    }
}

void CollisionResolver::removeHandler(int typeA, int typeB) {
    beginHandlers.erase(handlerKey(typeA, typeB));
    endHandlers.erase(handlerKey(typeA, typeB));
}

void CollisionResolver::removeShapeContact(ShapeCollision* shape) {
    ++contactRemovals;
    // The current and ended tables are empty between passes; clearing them too keeps a pass that
    // is reporting when a handler removes a shape from calling anyone with the deleted shape.
    for (std::vector<ContactPair>* table : {&activePairs, &currentPairs, &endedPairs}) {
        for (ContactPair& p : *table) {
            if (p.first == shape || p.second == shape) p = {};
        }
    }
}

void CollisionResolver::removeShapeFromGroup(ShapeCollision* shape) {
    if (!shape->group) return;
    eraseAll(shape->group->shapes, shape);
    shape->group = nullptr;
}

void CollisionResolver::removeShape(ShapeCollision* shape) {
    if (!shape) return;
    if (!findTarget(shape)) {
        collisionLog("CollisionResolver: removeShape of a shape it does not own ignored");
        return;
    }
    removeShapeContact(shape);
    removeShapeFromGroup(shape);
    eraseAll(shapes, shape);
    eraseAll(pending, shape);
    delete shape;
}

bool CollisionResolver::findTarget(ShapeCollision* shape) const {
    return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

void CollisionResolver::rayCast(int maskFilter, int categoryFilter, float ox, float oy, float dx, float dy,
                                std::vector<ShapeCollision*>& out) {
    for (ShapeCollision* s : shapes) {
        if (s->active && (s->maskBits & maskFilter) != 0 && (s->categoryBits & categoryFilter) != 0 &&
            s->rayCast(ox, oy, dx, dy)) {
            out.push_back(s);
        }
    }
}

void CollisionResolver::explosionTest(int a, int b, float x, float y, float r,
                                      std::vector<ShapeCollision*>& out) {
    out.clear();
    CircleShape blast;
    blast.initCircle(r);
    blast.setShapePosition(x, y);
    for (ShapeCollision* s : shapes) {
        if (s->active && (s->maskBits & a) != 0 && (s->categoryBits & b) != 0 && s->categoryBits == a &&
            s->isCollisionWithShape(&blast)) {
            out.push_back(s);
        }
    }
}

void CollisionResolver::explosionWithCatBit(int category, float x, float y, float r,
                                            std::vector<ShapeCollision*>& out) {
    out.clear();
    const float ring = r * r;
    for (ShapeCollision* s : shapes) {
        if (!s->active || s->categoryBits != category) continue;
        // A full owner width to each side of the position, not half.
        const float w = widthOf(s);
        const float leftX = s->shapeX - w - x, rightX = s->shapeX + w - x, dy = s->shapeY - y;
        const float d1 = leftX * leftX + dy * dy;
        const float d2 = rightX * rightX + dy * dy;
        if ((d1 <= ring && d2 >= ring) || (d1 >= ring && d2 <= ring)) out.push_back(s);
    }
}

float CollisionResolver::widthOf(ShapeCollision* shape) const {
    if (ownerWidth && shape->getUserData()) return ownerWidth(shape->getUserData());
    if (shape->shapeType == 3) return 2 * static_cast<CircleShape*>(shape)->radius;
    if (shape->shapeType == 1) {
        const auto* p = static_cast<PolygonShape*>(shape);
        if (p->points.empty()) return 0;
        auto [lo, hi] = std::minmax_element(p->points.begin(), p->points.end(),
                                            [](const _point& l, const _point& r) { return l.x < r.x; });
        return hi->x - lo->x;
    }
    return 0;
}

void CollisionResolver::drawDebug() {
    for (ShapeCollision* s : shapes) {
        if (s->active) s->drawShape();
    }
}
