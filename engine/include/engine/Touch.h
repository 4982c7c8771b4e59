// One finger's touch as listeners see it: an id and locations in design coordinates (y up).
#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    Touch(int id, const Vec2& location)
        : _id(id), _start(location), _previous(location), _current(location) {}

    int getId() const { return _id; }
    Vec2 getLocation() const { return _current; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _current - _previous; }

    // Engine side: a move keeps the start and shifts current into previous.
    void setTouchInfo(int id, const Vec2& location) {
        _id = id;
        _start = _previous = _current = location;
    }
    void moveTo(const Vec2& location) {
        _previous = _current;
        _current = location;
    }

private:
    int _id = 0;
    Vec2 _start;
    Vec2 _previous;
    Vec2 _current;
};

} // namespace engine
