// What nodes draw with. A backend implements every one of these operations (the headless
// one records each, so a test can see any call a node makes); node types emit them from
// draw(). Coordinates are node space, carried to design space by `nodeToWorld`; the backend
// maps design space to its window.
#pragma once

#include <cstddef>

#include "engine/AffineTransform.h"
#include "engine/CustomCommand.h"
#include "engine/Types.h"

namespace engine {

class Node;
class Texture2D;

struct TexturedQuad {
    const Texture2D* texture = nullptr;
    // Pixels from the picture's top-left; for a rotated rectangle (stored turned 90°
    // clockwise in its sheet) the unrotated width and height.
    Rect textureRect;
    bool rotated = false;
    // Where the picture goes, in node space.
    Rect destination;
    bool flippedX = false;
    bool flippedY = false;
    // Tint and opacity, already cascaded.
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void drawTexturedQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) = 0;
    virtual void drawSolidRect(const Rect& rect, const Color4B& color,
                               const AffineTransform& nodeToWorld) = 0;
    // `count` vertices, three per triangle.
    virtual void drawTriangles(const Vec2* vertices, std::size_t count, const Color4B& color,
                               const AffineTransform& nodeToWorld) = 0;
    // Line segments: `count` points, two per segment, `width` in design units.
    virtual void drawSegments(const Vec2* points, std::size_t count, float width, const Color4B& color,
                              const AffineTransform& nodeToWorld) = 0;

    // Clipping, for node types that clip their children to a stencil: what is drawn between
    // beginStencil and beginClippedContent is the mask (pixels with alpha above the
    // threshold; at threshold 1 every pixel the stencil covers; the outside of it when
    // inverted); what follows, until endClip, is clipped to it. Clips nest. A renderer that
    // cannot clip draws the content unclipped.
    virtual void beginStencil(bool inverted, float alphaThreshold) = 0;
    virtual void beginClippedContent() = 0;
    virtual void endClip() = 0;

    // Called by Node::visit for every visible node before its draw(); a recording renderer
    // (headless) uses it to know what was drawn, in order.
    virtual void nodeVisited(const Node& node, const AffineTransform& nodeToWorld) = 0;

    // Clipping to a rectangle of node space (to its axis-aligned box on screen), nestable.
    virtual void pushClipRect(const Rect& rect, const AffineTransform& nodeToWorld) = 0;
    virtual void popClipRect() = 0;
    // Runs the command once what was drawn before it is on screen.
    virtual void addCommand(const CustomCommand& command) = 0;
};

} // namespace engine
