// Reference counting for engine objects, and the autorelease pool drained once a frame.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Objects start with one reference. `autorelease()` hands that reference to the current
// pool, which releases it when the director drains the pool at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

class AutoreleasePool {
public:
    void addObject(Ref* object) { _objects.push_back(object); }
    // Releases every object added since the last clear; objects autoreleased while
    // clearing go into the next round.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

    static AutoreleasePool& current();

private:
    std::vector<Ref*> _objects;
};

// A boxed bool, the payload of the game's notifications.
class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool getValue() const { return _value; }

private:
    explicit Bool(bool value) : _value(value) {}
    bool _value;
};

template <class T> inline void safeRelease(T*& object) {
    if (object) {
        object->release();
        object = nullptr;
    }
}

template <class T> inline void safeRetain(T* object) {
    if (object) object->retain();
}

} // namespace engine
