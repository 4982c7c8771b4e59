// Filing, the per-frame pair passes with their contact bookkeeping, and the area queries.
#include "collision/CollisionResolver.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"
#include "collision/PolygonShape.h"
#include "collision/RectShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <typeinfo>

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
    const PolygonShape* quad;     // a polygon with a prepared outline of four points
    float minX, minY, maxX, maxY; // unbounded for shapes without a box

    _point first;          // world point 0
    quad_pair::Quad lanes; // of a quad: its world points, for the pair test without a visit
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
    for (ShapeCollision* s : retired) delete s;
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
    shape->resolverSlots.shape = uint32_t(shapes.size());
    shape->resolverSlots.pending = uint32_t(pending.size());
    shapes.push_back(shape);
    pending.push_back(shape);
    owned.insert(shape);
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
    shape->resolverSlots.group = uint32_t(found->shapes.size());
    found->shapes.push_back(shape);
}

const std::vector<ShapeCollision*>& CollisionResolver::getShapes() const {
    if (removedShapes) compactShapes();
    return shapes;
}

const std::vector<ShapeCollision*>& CollisionResolver::getPendingShapes() const {
    if (removedPending) {
        eraseAll(pending, static_cast<ShapeCollision*>(nullptr));
        for (size_t i = 0; i < pending.size(); ++i) pending[i]->resolverSlots.pending = uint32_t(i);
        removedPending = 0;
    }
    return pending;
}

const std::vector<CollisionGroup*>& CollisionResolver::getGroups() const {
    for (CollisionGroup* g : groups) {
        if (g->removed) compactGroup(*g);
    }
    return groups;
}

void CollisionResolver::compactShapes() const {
    size_t to = 0;
    for (ShapeCollision* s : shapes) {
        if (!s) continue;
        s->resolverSlots.shape = uint32_t(to);
        shapes[to++] = s;
    }
    shapes.resize(to);
    removedShapes = 0;
}

void CollisionResolver::compactGroup(CollisionGroup& group) {
    size_t to = 0;
    for (ShapeCollision* s : group.shapes) {
        if (!s) continue;
        s->resolverSlots.group = uint32_t(to);
        group.shapes[to++] = s;
    }
    group.shapes.resize(to);
    group.removed = 0;
}

void CollisionResolver::resolve() {
    // Bits are read once, here: an object sets them before the next frame and keeps them.
    for (ShapeCollision* s : pending) {
        if (!s) continue;
        s->resolverSlots.pending = ShapeCollision::ResolverSlots::none;
        addShapeToGroup(s);
    }
    pending.clear();
    removedPending = 0;
    if (removedShapes) compactShapes();
    for (CollisionGroup* g : groups) {
        if (g->removed) compactGroup(*g);
    }
    for (ShapeCollision* s : shapes) s->preparingShapeBeforeCollision();
    for (size_t i = 0; i < groups.size(); ++i) {
        for (size_t j = i + 1; j < groups.size(); ++j) {
            CollisionGroup* gi = groups[i];
            CollisionGroup* gj = groups[j];
            if ((gi->mask & gj->category) != 0 && (gj->mask & gi->category) != 0) resolveWithGroup(gi, gj);
        }
    }
    trimTables();
}

void CollisionResolver::resolveWithGroup(CollisionGroup* a, CollisionGroup* b) {
    collectPairs(*a, *b);
    mostCurrent = std::max(mostCurrent, currentPairs.size());

    // The active table is shared by every pass but compared with this pass's pairs only, so with
    // several group pairs a lasting overlap ends and begins again each frame. Handlers rely on
    // nothing else and tolerate the repeats.
    sortOutActivePairs();

    // By index: a handler may remove shapes, or drop their contacts. Their entries in the active
    // table empty at once; their remaining pairs of this pass are passed over. New pairs take the
    // first empty active entry.
    ++passDepth;
    ++passSerial;
    for (size_t k = 0; k < currentPairs.size(); ++k) {
        const ContactPair pair = currentPairs[k];
        if (pair.empty() || cutThisPass(pair)) continue;
        putActive(firstEmptyActive(), pair);
        report(beginHandlers, pair);
    }
    for (size_t k = 0; k < endedPairs.size(); ++k) {
        const ContactPair pair = endedPairs[k];
        if (!pair.empty() && !cutThisPass(pair)) report(endHandlers, pair);
    }
    currentPairs.clear();
    endedPairs.clear();
    ++passSerial;
    if (--passDepth == 0) dropRetired();
}

void CollisionResolver::dropRetired() {
    for (ShapeCollision* s : retired) delete s;
    retired.clear();
}

void CollisionResolver::link(ShapeCollision* shape, uint32_t node) {
    constexpr uint32_t none = ShapeCollision::ResolverSlots::none;
    const uint32_t head = shape->resolverSlots.contacts;
    nodeNext[node] = head;
    nodePrev[node] = none;
    if (head != none) nodePrev[head] = node;
    shape->resolverSlots.contacts = node;
}

void CollisionResolver::unlink(ShapeCollision* shape, uint32_t node) {
    constexpr uint32_t none = ShapeCollision::ResolverSlots::none;
    const uint32_t next = nodeNext[node], prev = nodePrev[node];
    if (prev != none) {
        nodeNext[prev] = next;
    } else {
        shape->resolverSlots.contacts = next;
    }
    if (next != none) nodePrev[next] = prev;
}

size_t CollisionResolver::firstEmptyActive() {
    // The bits past the table's end read as empty, so the search stops there at the latest.
    size_t word = freeFrom / 64;
    uint64_t bits =
        word < emptyActiveBits.size() ? emptyActiveBits[word] & (~uint64_t{0} << (freeFrom % 64)) : 0;
    while (bits == 0) {
        if (++word >= emptyActiveBits.size()) {
            freeFrom = activePairs.size();
            return freeFrom;
        }
        bits = emptyActiveBits[word];
    }
    freeFrom = std::min(word * 64 + size_t(__builtin_ctzll(bits)), activePairs.size());
    return freeFrom;
}

void CollisionResolver::putActive(size_t at, ContactPair pair) {
    if (at == activePairs.size()) {
        appendPair(activePairs, pair, "active");
        nodeNext.resize(2 * activePairs.size());
        nodePrev.resize(2 * activePairs.size());
        if (emptyActiveBits.size() * 64 < activePairs.size()) emptyActiveBits.push_back(0);
    } else {
        activePairs[at] = pair;
        emptyActiveBits[at / 64] &= ~(uint64_t{1} << (at % 64));
    }
    link(pair.first, uint32_t(2 * at));
    link(pair.second, uint32_t(2 * at + 1));
    freeFrom = at + 1;
}

void CollisionResolver::emptyActive(size_t at) {
    ContactPair& entry = activePairs[at];
    unlink(entry.first, uint32_t(2 * at));
    unlink(entry.second, uint32_t(2 * at + 1));
    entry = {};
    emptyActiveBits[at / 64] |= uint64_t{1} << (at % 64);
    freeFrom = std::min(freeFrom, at);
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
        for (size_t i = 0; i < activePairs.size(); ++i) {
            const ContactPair entry = activePairs[i];
            if (entry.empty()) continue;
            auto found = std::find_if(currentPairs.begin(), currentPairs.end(), [&](const ContactPair& c) {
                return (c.first == entry.first && c.second == entry.second) ||
                       (c.first == entry.second && c.second == entry.first);
            });
            if (found != currentPairs.end()) {
                *found = {};
            } else {
                appendPair(endedPairs, entry, "ended");
                emptyActive(i);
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
    for (size_t i = 0; i < activePairs.size(); ++i) {
        const ContactPair entry = activePairs[i];
        if (entry.empty()) continue;
        PairSlot& slot = slotFor(unordered(entry));
        if (slot.stamp == pairStamp && slot.head != none) {
            currentPairs[slot.head] = {};
            slot.head = pairNext[slot.head];
        } else {
            appendPair(endedPairs, entry, "ended");
            emptyActive(i);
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

namespace {

// Storage well above what the last frames needed goes back, down to the tables' first size.
template <class T> void trim(std::vector<T>& v, size_t needed, size_t floor) {
    const size_t keep = std::max(2 * needed, floor);
    if (v.capacity() > 2 * keep) {
        std::vector<T> smaller;
        smaller.reserve(keep);
        smaller.assign(v.begin(), v.end());
        v.swap(smaller);
    }
}

} // namespace

void CollisionResolver::trimTables() {
    // Empty entries at the active table's end are dropped: a new pair would take the first of
    // them, which is where appending puts it.
    while (!activePairs.empty() && activePairs.back().empty()) activePairs.pop_back();
    const size_t active = activePairs.size();
    emptyActiveBits.resize((active + 63) / 64);
    if (active % 64) emptyActiveBits.back() &= (uint64_t{1} << (active % 64)) - 1;
    nodeNext.resize(2 * active);
    nodePrev.resize(2 * active);
    freeFrom = std::min(freeFrom, active);

    trim(activePairs, active, contactTableSize);
    trim(nodeNext, 2 * active, 0);
    trim(nodePrev, 2 * active, 0);
    trim(emptyActiveBits, emptyActiveBits.size(), 0);
    trim(currentPairs, mostCurrent, contactTableSize);
    trim(endedPairs, mostCurrent, contactTableSize);
    trim(pairNext, mostCurrent, 0);
    size_t slots = 16;
    while (slots < 2 * mostCurrent) slots *= 2;
    if (pairSlots.size() > 2 * slots) {
        pairSlots.assign(slots, {});
        pairStamp = 0;
    }
    size_t largestGroup = 0;
    for (const CollisionGroup* g : groups) largestGroup = std::max(largestGroup, g->shapes.size());
    for (auto* scratch : {&scratchA, &scratchB}) trim(*scratch, largestGroup, 0);
    for (auto* v : {&boxesB.minX, &boxesB.minY, &boxesB.maxX, &boxesB.maxY})
        trim(*v, (largestGroup + 3) / 4, 0);
    trim(boxesB.special, (largestGroup + 3) / 4, 0);
    trim(sortedB, largestGroup, 0);
    trim(sortedIndex, largestGroup, 0);
    for (auto* v : {&sortedBoxes.minX, &sortedBoxes.minY, &sortedBoxes.maxX, &sortedBoxes.maxY})
        trim(*v, (largestGroup + 3) / 4, 0);
    trim(sortedBoxes.special, 0, 0);
    trim(alwaysB, largestGroup, 0);
    trim(candidates, largestGroup, 0);
    trim(heightsB, 4 * largestGroup, 0);
    trim(shapes, shapes.size(), contactTableSize);
    trim(pending, pending.size(), 0);
    mostCurrent = 0;
}

size_t CollisionResolver::tableCapacity() const {
    size_t pairs = activePairs.capacity() + currentPairs.capacity() + endedPairs.capacity() +
                   pairSlots.size() + pairNext.capacity() + nodeNext.capacity() / 2;
    size_t perShape = shapes.capacity() + scratchA.capacity() + scratchB.capacity() + sortedB.capacity() +
                      candidates.capacity() + alwaysB.capacity() + owned.capacity();
    for (const CollisionGroup* g : groups) perShape += g->shapes.capacity();
    return pairs + perShape;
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
        if (!s || !s->active) continue;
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
            const std::type_info& kind = typeid(*p);
            c.quad = p->isQuad && (kind == typeid(RectShape) || kind == typeid(PolygonShape)) ? p : nullptr;
            if (c.quad) c.lanes = p->quad;
        } else {
            c.polygon = nullptr;
            c.quad = nullptr;
            c.minX = c.minY = -inf;
            c.maxX = c.maxY = inf;
            c.first = {};
            c.special = true;
        }
    }
}

template <class Box> void CollisionResolver::Boxes::fill(const std::vector<Box>& from) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const size_t quads = (from.size() + 3) / 4;
    for (auto* v : {&minX, &minY, &maxX, &maxY}) v->assign(quads, splat(0));
    special.assign(quads, Int4{0, 0, 0, 0});
    for (size_t j = 0; j < quads * 4; ++j) {
        const size_t q = j / 4, lane = j % 4;
        if (j < from.size()) {
            const Box& c = from[j];
            minX[q][lane] = c.minX;
            minY[q][lane] = c.minY;
            maxX[q][lane] = c.maxX;
            maxY[q][lane] = c.maxY;
            if constexpr (std::is_same_v<Box, Candidate>) special[q][lane] = c.special ? -1 : 0;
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
    // Two outlines of four points: the polygon pair test's own lanes, without its two calls, and
    // for boxes that meet, its steps from here on the lanes copied into the candidates.
    bool hit;
    if (a.quad && b.quad) {
        const bool apart = a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY;
        hit = apart
                  ? a.quad->quadVsQuad(*b.quad)
                  : quad_pair::coarseInside(b.lanes, a.first) || quad_pair::coarseInside(a.lanes, b.first) ||
                        quad_pair::edgesCross(a.lanes, b.lanes);
    } else {
        hit = a.shape->isCollisionWithShape(b.shape);
    }
    if (hit) appendPair(currentPairs, {a.shape, b.shape}, "current");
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
        if (b.special) {
            const PolygonShape::WorldBounds& bounds = b.polygon->worldBounds();
            if (bounds.leftHitCount < 0) alwaysB.push_back(j);
            for (int h = 0; h < bounds.leftHitCount; ++h) heightsB.emplace_back(bounds.leftHitHeights[h], j);
        }
    }
    std::sort(sortedB.begin(), sortedB.end(),
              [](const SortedBox& l, const SortedBox& r) { return l.minX < r.minX; });
    std::sort(heightsB.begin(), heightsB.end());
    // Each run of one height found through a small hash.
    heightSlots.clear();
    if (!heightsB.empty()) {
        size_t slots = 16;
        while (slots < 2 * heightsB.size()) slots *= 2;
        heightSlots.assign(slots, HeightSlot{});
        for (size_t k = 0; k < heightsB.size();) {
            size_t end = k + 1;
            while (end < heightsB.size() && heightsB[end].first == heightsB[k].first) ++end;
            const uint32_t key = heightKey(heightsB[k].first);
            size_t h = heightHash(key);
            while (heightSlots[h & (slots - 1)].end != 0) ++h;
            heightSlots[h & (slots - 1)] = {key, uint32_t(k), uint32_t(end)};
            k = end;
        }
    }
    sortedBoxes.fill(sortedB);
    // Where each stretch of left edges starts in the sorted boxes, for a window's first box
    // without a search.
    bucketStart.clear();
    if (!sortedB.empty()) {
        bucketBase = double(sortedB.front().minX);
        const double span = double(sortedB.back().minX) - bucketBase;
        const size_t buckets = sortedB.size();
        bucketsPerUnit = span > 0 && std::isfinite(span) ? double(buckets) / span : 0;
        size_t i = 0;
        for (size_t k = 0; k <= buckets; ++k) {
            const double from = bucketsPerUnit > 0 ? bucketBase + double(k) / bucketsPerUnit : bucketBase;
            while (i < sortedB.size() && double(sortedB[i].minX) < from) ++i;
            bucketStart.push_back(uint32_t(i));
        }
    }
    sortedIndex.resize(sortedB.size());
    for (size_t i = 0; i < sortedB.size(); ++i) sortedIndex[i] = sortedB[i].index;

    for (const Candidate& a : scratchA) {
        if (a.special) {
            for (const Candidate& b : scratchB) testPair(a, b);
            continue;
        }
        candidates.assign(alwaysB.begin(), alwaysB.end());
        if (!heightSlots.empty()) {
            // The shapes the coarse point rule may count this shape's first point in from afar.
            const uint32_t key = heightKey(a.first.y);
            for (size_t h = heightHash(key);; ++h) {
                const HeightSlot& slot = heightSlots[h & (heightSlots.size() - 1)];
                if (slot.end == 0) break;
                if (slot.key != key) continue;
                for (uint32_t k = slot.begin; k < slot.end; ++k) {
                    const uint32_t j = heightsB[k].second;
                    if (a.first.x < scratchB[j].minX) candidates.push_back(j);
                }
                break;
            }
        }
        // Only the boxes' run gives each of its shapes once.
        const bool unique = candidates.empty();
        // Slack on the window's left end: a superset of candidates is harmless, a miss is not.
        const double left = double(a.minX) - widestB - (std::fabs(double(a.minX)) + widestB + 1.0) * 1e-6;
        // The bucket below the one holding the left end: its first box starts at or before it.
        const double at = (left - bucketBase) * bucketsPerUnit - 1;
        const size_t start = at <= 0                                ? 0
                             : at >= double(bucketStart.size() - 1) ? bucketStart.back()
                                                                    : bucketStart[size_t(at)];
        // Four boxes at a time from the four holding the window's start: the boxes before it end
        // left of this shape, and the run ends at the first four that starts right of it.
        const Boxes::Float4 aMinX = Boxes::splat(a.minX), aMinY = Boxes::splat(a.minY);
        const Boxes::Float4 aMaxX = Boxes::splat(a.maxX), aMaxY = Boxes::splat(a.maxY);
        for (size_t q = start / 4; q < sortedBoxes.minX.size() && sortedBoxes.minX[q][0] <= a.maxX; ++q) {
            const Boxes::Int4 look = (sortedBoxes.minX[q] <= aMaxX) & (sortedBoxes.maxX[q] >= aMinX) &
                                     (sortedBoxes.minY[q] <= aMaxY) & (sortedBoxes.maxY[q] >= aMinY);
            if (!(look[0] | look[1] | look[2] | look[3])) continue;
            for (size_t lane = 0; lane < 4; ++lane) {
                if (look[lane]) candidates.push_back(sortedIndex[q * 4 + lane]);
            }
        }
        if (candidates.size() > 1) {
            if (candidates.size() <= 8) {
                for (size_t i = 1; i < candidates.size(); ++i) {
                    const uint32_t c = candidates[i];
                    size_t j = i;
                    for (; j > 0 && candidates[j - 1] > c; --j) candidates[j] = candidates[j - 1];
                    candidates[j] = c;
                }
            } else {
                std::sort(candidates.begin(), candidates.end());
            }
            if (!unique)
                candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (uint32_t j : candidates) testPair(a, scratchB[j]);
    }
}

uint32_t CollisionResolver::heightKey(float y) {
    // Equal heights have equal keys: 0 and -0 are one.
    uint32_t key;
    const float v = y == 0.0f ? 0.0f : y;
    std::memcpy(&key, &v, sizeof key);
    return key;
}

size_t CollisionResolver::heightHash(uint32_t key) {
    return size_t((uint64_t{key} * 0x9E3779B97F4A7C15ull) >> 40);
}

void CollisionResolver::removeHandler(int typeA, int typeB) {
    beginHandlers.erase(handlerKey(typeA, typeB));
    endHandlers.erase(handlerKey(typeA, typeB));
}

void CollisionResolver::removeShapeContact(ShapeCollision* shape) {
    // Its active entries empty now; its pairs still to be reported in this pass (if one is
    // reporting) are passed over, so that no one is called with a shape being deleted.
    if (!findTarget(shape)) return;
    constexpr uint32_t none = ShapeCollision::ResolverSlots::none;
    for (uint32_t node = shape->resolverSlots.contacts; node != none;) {
        const uint32_t next = nodeNext[node];
        emptyActive(node / 2);
        node = next;
    }
    shape->resolverSlots.cutInPass = passSerial;
}

void CollisionResolver::removeShapeFromGroup(ShapeCollision* shape) {
    CollisionGroup* group = shape->group;
    if (!group) return;
    uint32_t& slot = shape->resolverSlots.group;
    if (slot < group->shapes.size() && group->shapes[slot] == shape) {
        group->shapes[slot] = nullptr;
        // Compacted once half of it is gone: a removal costs the same on average.
        if (2 * ++group->removed >= group->shapes.size()) compactGroup(*group);
    } else {
        eraseAll(group->shapes, shape); // filed by hand twice
    }
    slot = ShapeCollision::ResolverSlots::none;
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
    owned.erase(shape);
    ShapeCollision::ResolverSlots& slots = shape->resolverSlots;
    shapes[slots.shape] = nullptr;
    if (2 * ++removedShapes >= shapes.size()) compactShapes();
    if (slots.pending != ShapeCollision::ResolverSlots::none) {
        pending[slots.pending] = nullptr;
        if (2 * ++removedPending >= pending.size()) getPendingShapes();
    }
    if (passDepth > 0) {
        retired.push_back(shape);
    } else {
        delete shape;
    }
}

bool CollisionResolver::findTarget(ShapeCollision* shape) const {
    return shape && owned.contains(shape);
}

size_t CollisionResolver::ShapeSet::home(const ShapeCollision* shape) const {
    const auto key = reinterpret_cast<uintptr_t>(shape);
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & (cells.size() - 1);
}

bool CollisionResolver::ShapeSet::contains(const ShapeCollision* shape) const {
    if (cells.empty()) return false;
    for (size_t i = home(shape);; i = (i + 1) & (cells.size() - 1)) {
        if (cells[i] == shape) return true;
        if (!cells[i]) return false;
    }
}

void CollisionResolver::ShapeSet::insert(const ShapeCollision* shape) {
    if (4 * (count + 1) > 3 * cells.size()) rehash(std::max<size_t>(64, 2 * cells.size()));
    size_t i = home(shape);
    while (cells[i] && cells[i] != shape) i = (i + 1) & (cells.size() - 1);
    if (!cells[i]) ++count;
    cells[i] = shape;
}

void CollisionResolver::ShapeSet::erase(const ShapeCollision* shape) {
    if (cells.empty()) return;
    const size_t mask = cells.size() - 1;
    size_t i = home(shape);
    while (cells[i] != shape) {
        if (!cells[i]) return;
        i = (i + 1) & mask;
    }
    // Backward shift: later members of the run move up into the hole when their home allows.
    for (size_t j = (i + 1) & mask; cells[j]; j = (j + 1) & mask) {
        const size_t h = home(cells[j]);
        if (((j - h) & mask) >= ((j - i) & mask)) {
            cells[i] = cells[j];
            i = j;
        }
    }
    cells[i] = nullptr;
    --count;
    if (cells.size() > 64 && 8 * count < cells.size()) rehash(cells.size() / 4);
}

void CollisionResolver::ShapeSet::rehash(size_t newSize) {
    std::vector<const ShapeCollision*> old(newSize, nullptr);
    old.swap(cells);
    count = 0;
    for (const ShapeCollision* s : old) {
        if (s) insert(s);
    }
}

void CollisionResolver::rayCast(int maskFilter, int categoryFilter, float ox, float oy, float dx, float dy,
                                std::vector<ShapeCollision*>& out) {
    for (ShapeCollision* s : shapes) {
        if (s && s->active && (s->maskBits & maskFilter) != 0 && (s->categoryBits & categoryFilter) != 0 &&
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
        if (s && s->active && (s->maskBits & a) != 0 && (s->categoryBits & b) != 0 && s->categoryBits == a &&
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
        if (!s || !s->active || s->categoryBits != category) continue;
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
        if (s && s->active) s->drawShape();
    }
}
