// How the collision library, which knows no engine, reaches one: a log line sink and a debug drawer.
// Both are process-wide and main-thread only, like everything else of the library.
#pragma once

#include "collision/ShapeGeometry.h"

#include <functional>
#include <string>

using CollisionLogSink = std::function<void(const std::string& line)>;

// Replaces the sink for the library's log lines (stderr by default); an empty function restores it.
void setCollisionLogSink(CollisionLogSink sink);
void collisionLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct ShapeColor {
    float r, g, b, a;
};

// Immediate-mode primitives for the shapes' debug outlines, implemented over the engine's drawing.
class CollisionDebugDraw {
public:
    virtual ~CollisionDebugDraw() = default;
    virtual void drawPolygon(const _point* points, int count, bool closed, ShapeColor color) = 0;
    virtual void drawSolidCircle(const _point& center, float radius, int segments, ShapeColor color) = 0;
};

// Not owned; null (the default) makes drawShape draw nothing.
void setCollisionDebugDraw(CollisionDebugDraw* draw);
CollisionDebugDraw* collisionDebugDraw();
