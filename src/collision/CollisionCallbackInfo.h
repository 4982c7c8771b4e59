// A registered contact handler: a target object and one of its member functions taking two shapes.
// Trivially copyable, so the resolver can call a copy while handlers register or remove others.
#pragma once

#include <concepts>
#include <cstring>

class ShapeCollision;

struct _CollisionCallbackInfo {
    // The target is not retained: it must outlive its registration.
    template <class Target, class Owner>
    requires std::derived_from<Target, Owner>
    static _CollisionCallbackInfo bind(Target* target,
                                       void (Owner::*method)(ShapeCollision*, ShapeCollision*)) {
        using Method = decltype(method);
        static_assert(sizeof(Method) <= sizeof(MethodBytes));
        _CollisionCallbackInfo info;
        info.target = target;
        std::memcpy(info.method, &method, sizeof(Method));
        info.invoke = [](void* object, const MethodBytes& bytes, ShapeCollision* a, ShapeCollision* b) {
            Method m;
            std::memcpy(&m, bytes, sizeof(Method));
            (static_cast<Target*>(object)->*m)(a, b);
        };
        return info;
    }

    void operator()(ShapeCollision* a, ShapeCollision* b) const {
        if (invoke) invoke(target, method, a, b);
    }

    using MethodBytes = unsigned char[3 * sizeof(void*)];

    void* target = nullptr;
    void (*invoke)(void*, const MethodBytes&, ShapeCollision*, ShapeCollision*) = nullptr;
    alignas(void*) MethodBytes method = {};
};
