// Reference counting and the per-frame autorelease pool.
#include "engine/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain on a released object");
    ++_referenceCount;
}

// May delete this object, so the caller must not touch it afterwards unless it holds another
// reference.
void Ref::release() {
    assert(_referenceCount > 0 && "release on a released object");
    if (--_referenceCount == 0) delete this;
}

// Leaves the count as it is; the matching release comes when the pool is cleared.
Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

void AutoreleasePool::clear() {
    std::vector<Ref*> releasing;
    // Swapped out first: a destructor run below may autorelease more objects, which then wait for
    // the next clear() instead of changing the list being walked.
    releasing.swap(_objects);
    for (Ref* object : releasing) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

Bool* Bool::create(bool value) {
    auto* boxed = new Bool(value);
    boxed->autorelease();
    return boxed;
}

} // namespace engine
