// Owns every collision shape of a scene, files them in groups by their bits, tests every two groups
// that may touch once per frame and reports overlapping pairs to handlers keyed by collision types.
#pragma once

#include "collision/CollisionCallbackInfo.h"
#include "collision/CollisionGroup.h"
#include "collision/QuadPair.h"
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

    // In creation order (filing order for a group's shapes, which getGroups gives).
    const std::vector<ShapeCollision*>& getShapes() const;
    const std::vector<ShapeCollision*>& getPendingShapes() const;
    const std::vector<CollisionGroup*>& getGroups() const;
    // Overlaps reported and still considered touching; may hold empty entries, never at its end.
    const std::vector<ContactPair>& getActivePairs() const { return activePairs; }
    // Room the contact tables and the pair search hold now, in pairs and shapes: follows the
    // crowd down as well as up.
    size_t tableCapacity() const;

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
        template <class Box> void fill(const std::vector<Box>& from);
        std::vector<Float4> minX, minY, maxX, maxY;
        std::vector<Int4> special;
    };
    // The owned shapes by address, for findTarget without touching a shape that may be gone.
    class ShapeSet {
    public:
        bool contains(const ShapeCollision* shape) const;
        void insert(const ShapeCollision* shape);
        void erase(const ShapeCollision* shape);
        size_t capacity() const { return cells.size(); }

    private:
        size_t home(const ShapeCollision* shape) const;
        void rehash(size_t newSize);
        std::vector<const ShapeCollision*> cells;
        size_t count = 0;
    };

    void collectPairs(const CollisionGroup& a, const CollisionGroup& b);
    void gather(const CollisionGroup& group, std::vector<Candidate>& out) const;
    void testPair(const Candidate& a, const Candidate& b);
    void sortOutActivePairs();
    void appendPair(std::vector<ContactPair>& table, ContactPair pair, const char* name);
    void report(const std::map<uint64_t, _CollisionCallbackInfo>& handlers, const ContactPair& pair);
    bool cutThisPass(const ContactPair& pair) const {
        return pair.first->resolverSlots.cutInPass == passSerial ||
               pair.second->resolverSlots.cutInPass == passSerial;
    }
    float widthOf(ShapeCollision* shape) const;

    // The active table with each shape's entries linked from the shape: an entry's two ends are
    // nodes 2 i (first) and 2 i + 1 (second).
    void putActive(size_t at, ContactPair pair);
    void emptyActive(size_t at);
    void link(ShapeCollision* shape, uint32_t node);
    void unlink(ShapeCollision* shape, uint32_t node);
    size_t firstEmptyActive();
    void trimTables();
    void compactShapes() const;
    static void compactGroup(CollisionGroup& group);
    void dropRetired();

    // Owned, in creation order, with null where a shape was removed until the next compaction.
    mutable std::vector<ShapeCollision*> shapes;
    mutable size_t removedShapes = 0;
    std::vector<CollisionGroup*> groups; // owned, in creation order
    mutable std::vector<ShapeCollision*> pending;
    mutable size_t removedPending = 0;
    ShapeSet owned;
    std::vector<ContactPair> currentPairs;
    std::vector<ContactPair> activePairs;
    std::vector<uint32_t> nodeNext, nodePrev;
    std::vector<uint64_t> emptyActiveBits; // bit i: entry i is empty
    size_t freeFrom = 0;                   // every entry before it is taken
    std::vector<ContactPair> endedPairs;
    std::map<uint64_t, _CollisionCallbackInfo> beginHandlers;
    std::map<uint64_t, _CollisionCallbackInfo> endHandlers;
    std::function<float(void*)> ownerWidth;
    // Shapes removed while a pass reports: deleted when it is over, so that its pairs can still be
    // told apart.
    std::vector<ShapeCollision*> retired;
    int passDepth = 0;
    uint64_t passSerial = 1;
    size_t mostCurrent = 0; // the largest pass since the last trim

    // Scratch of the pair collection, kept to avoid allocating every frame.
    std::vector<Candidate> scratchA, scratchB;
    Boxes boxesB;
    struct SortedBox {
        float minX, maxX, minY, maxY;
        uint32_t index;
    };
    std::vector<SortedBox> sortedB;
    Boxes sortedBoxes;
    std::vector<uint32_t> sortedIndex, bucketStart;
    double bucketBase = 0, bucketsPerUnit = 0;
    std::vector<uint32_t> alwaysB, candidates;
    std::vector<std::pair<float, uint32_t>> heightsB;
    // The runs of equal heights in heightsB by height.
    struct HeightSlot {
        uint32_t key = 0, begin = 0, end = 0; // end 0: empty
    };
    std::vector<HeightSlot> heightSlots;
    static uint32_t heightKey(float y);
    static size_t heightHash(uint32_t key);
    struct PairSlot {
        std::pair<uintptr_t, uintptr_t> key;
        uint32_t head = 0;
        uint32_t stamp = 0;
    };
    std::vector<PairSlot> pairSlots;
    std::vector<uint32_t> pairNext;
    uint32_t pairStamp = 0;
};
