// Owns every collision shape of a scene, files them in groups by their bits, tests every two groups
// that may touch once per frame and reports overlapping pairs to handlers keyed by collision types.
#pragma once

#include "collision/CollisionCallbackInfo.h"
#include "collision/CollisionGroup.h"
#include "collision/ShapeCollision.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class PolygonShape;

// (null, null) marks an empty entry.
struct ContactPair {
    ShapeCollision* first = nullptr;
    ShapeCollision* second = nullptr;

    bool empty() const { return !first && !second; }
};

class CollisionResolver {
public:
    // Room the contact tables have before they grow; a pass that finds more pairs logs a line.
    static constexpr size_t contactTableSize = 300;

    CollisionResolver();
    ~CollisionResolver();
    CollisionResolver(const CollisionResolver&) = delete;
    CollisionResolver& operator=(const CollisionResolver&) = delete;

    // Kind 1 polygon, 2 rectangle, 3 circle; null for any other kind. The resolver owns the shape;
    // the caller sets its outline, owner and bits before the next resolve, which files it.
    ShapeCollision* createShape(int kind);
    void addShape(ShapeCollision* shape);
    void addShapeToGroup(ShapeCollision* shape);

    // The frame step: files new shapes, prepares every shape, runs every group pair that may touch.
    void resolve();
    void resolveWithGroup(CollisionGroup* a, CollisionGroup* b);

    // Mode 1 registers a begin handler, any other mode an end handler; the first registration of a
    // key stays. A handler receives first the shape whose collision type it was registered with first.
    template <class Target, class Owner>
    requires std::derived_from<Target, Owner>
    void addHandler(Target* target, void (Owner::*method)(ShapeCollision*, ShapeCollision*), int typeA,
                    int typeB, int mode) {
        std::map<uint64_t, _CollisionCallbackInfo>& handlers = mode == 1 ? beginHandlers : endHandlers;
        handlers.try_emplace(handlerKey(typeA, typeB), _CollisionCallbackInfo::bind(target, method));
    }
    void removeHandler(int typeA, int typeB);

    void removeShapeContact(ShapeCollision* shape);
    void removeShapeFromGroup(ShapeCollision* shape);
    // Takes the shape out of every list and table and deletes it; callable from a handler.
    void removeShape(ShapeCollision* shape);
    bool findTarget(ShapeCollision* shape) const;

    // Appends (without clearing) the active shapes whose mask and category match the filters and
    // whose own ray cast is true.
    void rayCast(int maskFilter, int categoryFilter, float ox, float oy, float dx, float dy,
                 std::vector<ShapeCollision*>& out);
    // Active shapes of category exactly a (with mask & a and category & b) overlapping a circle.
    void explosionTest(int a, int b, float x, float y, float r, std::vector<ShapeCollision*>& out);
    // The blast ring: active shapes of the category whose band, from the position one owner width to
    // each side, has the ring's radius between the squared distances of its two ends.
    void explosionWithCatBit(int category, float x, float y, float r, std::vector<ShapeCollision*>& out);
    void drawDebug();

    // The width of a shape's owner for the blast ring (the game: its sprite's content width). Without
    // this function, or for a shape without owner, the width of its own local outline is used.
    void setOwnerWidth(std::function<float(void* owner)> width) { ownerWidth = std::move(width); }

    const std::vector<ShapeCollision*>& getShapes() const { return shapes; }
    const std::vector<ShapeCollision*>& getPendingShapes() const { return pending; }
    const std::vector<CollisionGroup*>& getGroups() const { return groups; }
    // Overlaps reported and still considered touching; may hold empty entries.
    const std::vector<ContactPair>& getActivePairs() const { return activePairs; }

    // Every pair of 32-bit types has a key of its own.
    static uint64_t handlerKey(int typeA, int typeB) {
        return (uint64_t{static_cast<uint32_t>(typeA)} << 32) | static_cast<uint32_t>(typeB);
    }

private:
    struct Candidate;
    // The boxes of a pass's second group in fours, one vector per field; the last four is padded
    // with boxes that touch nothing.
    struct Boxes {
        using Float4 = float __attribute__((vector_size(16)));
        using Int4 = int32_t __attribute__((vector_size(16)));
        static Float4 splat(float v) { return Float4{v, v, v, v}; }
        void fill(const std::vector<Candidate>& from);
        std::vector<Float4> minX, minY, maxX, maxY;
        std::vector<Int4> special;
    };

    void collectPairs(const CollisionGroup& a, const CollisionGroup& b);
    void gather(const CollisionGroup& group, std::vector<Candidate>& out) const;
    void testPair(const Candidate& a, const Candidate& b);
    void sortOutActivePairs();
    void appendPair(std::vector<ContactPair>& table, ContactPair pair, const char* name);
    void report(const std::map<uint64_t, _CollisionCallbackInfo>& handlers, const ContactPair& pair);
    float widthOf(ShapeCollision* shape) const;

    std::vector<ShapeCollision*> shapes; // owned, in creation order
    std::vector<CollisionGroup*> groups; // owned, in creation order
    std::vector<ShapeCollision*> pending;
    std::vector<ContactPair> currentPairs;
    std::vector<ContactPair> activePairs; // its size is the high-water mark
    std::vector<ContactPair> endedPairs;
    std::map<uint64_t, _CollisionCallbackInfo> beginHandlers;
    std::map<uint64_t, _CollisionCallbackInfo> endHandlers;
    std::function<float(void*)> ownerWidth;

    // Scratch of the pair collection, kept to avoid allocating every frame.
    std::vector<Candidate> scratchA, scratchB;
    Boxes boxesB;
    struct SortedBox {
        float minX, maxX, minY, maxY;
        uint32_t index;
    };
    std::vector<SortedBox> sortedB;
    std::vector<uint32_t> alwaysB, candidates;
    std::vector<std::pair<float, uint32_t>> heightsB;
    struct PairSlot {
        std::pair<uintptr_t, uintptr_t> key;
        uint32_t head = 0;
        uint32_t stamp = 0;
    };
    std::vector<PairSlot> pairSlots;
    std::vector<uint32_t> pairNext;
    uint32_t pairStamp = 0;
    uint64_t contactRemovals = 0;
};
