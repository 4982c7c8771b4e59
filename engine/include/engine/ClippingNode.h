// A node whose children show only where its stencil node draws (or, inverted, only where it
// does not). The stencil is drawn with the clipper's transform and is not a child; it enters
// and leaves with the clipper. With an alpha threshold below 1 only stencil pixels whose
// alpha is above it count; at 1 (the default) everything the stencil covers counts.
#pragma once

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);
    NodeKind getKind() const override { return NodeKind::ClippingNode; }

    // Retained. Without a (visible) stencil nothing shows, or everything when inverted.
    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    // Clamped to 0-1.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    ClippingNode() = default;

private:
    Node* _stencil = nullptr; // retained
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

} // namespace engine
