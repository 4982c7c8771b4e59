// An axis-aligned rectangle outline centred on the local origin: the shape of every game object.
#pragma once

#include "collision/PolygonShape.h"

class RectShape : public PolygonShape {
public:
    RectShape() = default;
    ~RectShape() override = default;

    // Replaces the outline by (-w/2, -h/2), (-w/2, h/2), (w/2, h/2), (w/2, -h/2). None of the three
    // calls prepares: the next position, rotation or centre change, or the next resolve, does.
    void initRect(float width, float height);
    void setWith(float width);
    void setHeight(float height);
};
