// The root of the collision shapes: world placement, the resolver's filing bits and the owner.
// Units are the engine's points, y up; rotation is in degrees, positive turning clockwise on screen.
#pragma once

#include "collision/ShapeGeometry.h"

#include <cstdint>

class CollisionGroup;

class ShapeCollision {
public:
    ShapeCollision();
    ShapeCollision(const ShapeCollision&) = delete;
    ShapeCollision& operator=(const ShapeCollision&) = delete;
    virtual ~ShapeCollision() = default;

    virtual bool isCollisionWithLine(const _point& p1, const _point& p2);
    virtual bool isCollisionWithLine(const ShapeLine* line);
    virtual bool isCollisionWithPoint(const _point* point);
    // Local to world in place, without the flip flags.
    virtual void getPoint(_point& point) const;
    virtual void getCenterWithPoint(_point& point) const;
    virtual bool isCollisionWithShape(ShapeCollision* other);
    virtual bool rayCast(float ox, float oy, float dx, float dy);
    virtual void drawShape();
    virtual void setShapePosition(float x, float y);
    virtual float getShapeX() const { return shapeX; }
    virtual float getShapeY() const { return shapeY; }
    virtual void setShapeRotate(float degrees);
    virtual float getShapeRotate() const { return shapeRotate; }
    // Kept for callers only: sizes are baked into the local outline by whoever builds it.
    virtual void setShapeScale(float sx, float sy);
    virtual void setCenter(float x, float y);
    virtual void setUserData(void* data) { userData = data; }
    virtual void* getUserData() const { return userData; }
    // Take effect at the next preparation (position, rotation or centre change, or resolve).
    virtual void setFlipX(float flip) { flipX = flip != 0.0f; }
    virtual void setFlipY(float flip) { flipY = flip != 0.0f; }
    virtual void preparingShapeBeforeCollision() {}

    float centerX = 0, centerY = 0;
    float shapeX = 0, shapeY = 0;
    float shapeRotate = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotateSin = 0, rotateCos = 1;
    bool flipX = false, flipY = false;
    void* userData = nullptr;
    CollisionGroup* group = nullptr;
    int32_t shapeType = 0;
    int32_t maskBits = 0;
    int32_t categoryBits = 0;
    int32_t collisionType = 0;
    bool active = true;

    // Where the owning resolver keeps this shape, so that taking it out costs the same however
    // many shapes and contacts there are. The resolver's alone.
    struct ResolverSlots {
        static constexpr uint32_t none = UINT32_MAX;
        uint32_t shape = none;    // in the resolver's list of shapes
        uint32_t group = none;    // in its group's list
        uint32_t pending = none;  // in the list waiting to be filed
        uint32_t contacts = none; // first of this shape's entries in the active contact table
        uint64_t cutInPass = 0;   // the pass in which its contacts were dropped
    } resolverSlots;
};
