// Filing, the per-frame pair passes with their contact bookkeeping, and the area queries.
#include "collision/CollisionResolver.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"
#include "collision/PolygonShape.h"
#include "collision/RectShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    float minX, minY, maxX, maxY;
    _point first; // world point 0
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
    // Many pairs: the same matching through a sorted index of the current table.
    pairIndex.clear();
    for (uint32_t k = 0; k < currentPairs.size(); ++k) pairIndex.push_back({unordered(currentPairs[k]), k});
    std::sort(pairIndex.begin(), pairIndex.end());
    for (ContactPair& entry : activePairs) {
        if (entry.empty()) continue;
        const auto key = unordered(entry);
        auto it = std::lower_bound(pairIndex.begin(), pairIndex.end(), std::make_pair(key, uint32_t(0)));
        while (it != pairIndex.end() && it->first == key && currentPairs[it->second].empty()) ++it;
        if (it != pairIndex.end() && it->first == key) {
            currentPairs[it->second] = {};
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

void CollisionResolver::report(const std::map<int32_t, _CollisionCallbackInfo>& handlers,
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
    out.clear();
    for (ShapeCollision* s : group.shapes) {
        if (!s->active) continue;
        Candidate c{s, nullptr, 0, 0, 0, 0, {}};
        if (s->shapeType == 1) {
            const auto* p = static_cast<const PolygonShape*>(s);
            const PolygonShape::WorldBounds& b = p->worldBounds();
            if (!p->points.empty() && !p->worldPoints.empty() && b.finite) {
                c = {s, p, b.minX, b.minY, b.maxX, b.maxY, p->worldPoints[0]};
            }
        }
        out.push_back(c);
    }
}

void CollisionResolver::testPair(const Candidate& a, const Candidate& b) {
    // Pairs of boxes strictly apart are decided here without a call unless the coarse point rule
    // could still hold; the shape test itself gives the same answer.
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

    if (scratchA.size() * scratchB.size() <= sortedPassThreshold) {
        for (const Candidate& a : scratchA) {
            for (const Candidate& b : scratchB) testPair(a, b);
        }
        return;
    }

    // Large pass: B's boxed shapes sorted by left edge, so each shape of A looks only at the run
    // that can overlap it in x; the shapes that may still hit from afar are visited apart. Each
    // shape of A then tests its candidates in B's order, so pairs are found in the same order.
    sortedB.clear();
    farHitB.clear();
    unboxedB.clear();
    double widestB = 0;
    for (uint32_t i = 0; i < scratchB.size(); ++i) {
        const Candidate& b = scratchB[i];
        if (!b.polygon) {
            unboxedB.push_back(i);
            continue;
        }
        sortedB.push_back(i);
        widestB = std::max(widestB, double(b.maxX) - double(b.minX));
        if (b.polygon->worldBounds().leftHitCount != 0) farHitB.push_back(i);
    }
    std::sort(sortedB.begin(), sortedB.end(),
              [this](uint32_t l, uint32_t r) { return scratchB[l].minX < scratchB[r].minX; });

    for (const Candidate& a : scratchA) {
        if (!a.polygon) {
            for (const Candidate& b : scratchB) testPair(a, b);
            continue;
        }
        candidates.clear();
        // Slack on the window's left end: a superset of candidates is harmless, a miss is not.
        const double from = double(a.minX) - widestB - (std::fabs(double(a.minX)) + widestB + 1.0) * 1e-6;
        auto it = std::lower_bound(sortedB.begin(), sortedB.end(), from,
                                   [this](uint32_t i, double x) { return double(scratchB[i].minX) < x; });
        for (; it != sortedB.end() && scratchB[*it].minX <= a.maxX; ++it) {
            const Candidate& b = scratchB[*it];
            if (b.maxX >= a.minX && b.minY <= a.maxY && b.maxY >= a.minY) candidates.push_back(*it);
        }
        for (uint32_t i : farHitB) {
            if (PolygonShape::mayContainOutside(scratchB[i].polygon->worldBounds(), a.first)) {
                candidates.push_back(i);
            }
        }
        if (a.polygon->worldBounds().leftHitCount != 0) {
            for (uint32_t i : sortedB) {
                if (PolygonShape::mayContainOutside(a.polygon->worldBounds(), scratchB[i].first))
                    candidates.push_back(i);
            }
        }
        candidates.insert(candidates.end(), unboxedB.begin(), unboxedB.end());
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (uint32_t i : candidates) testPair(a, scratchB[i]);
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
    if (ownerWidth) return ownerWidth(shape->getUserData());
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
