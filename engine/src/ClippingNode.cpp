// Clipping nodes: the stencil, then the children, between the renderer's clipping calls.
#include "engine/ClippingNode.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return createNode<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createNode<ClippingNode>(stencil);
}

ClippingNode::~ClippingNode() {
    safeRelease(_stencil);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

// The stencil is not one of the children, so this method sends it the lifecycle calls itself. On a
// running node the old stencil exits before it is released and the new one enters at once; on a
// node that is not running, the new one waits for onEnter().
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // Retained before the old one is released, since the old stencil may hold the only other
    // reference to the new one.
    safeRetain(stencil);
    if (_stencil && _running) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
    safeRelease(_stencil);
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    _alphaThreshold = std::clamp(threshold, 0.0f, 1.0f);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

// Leaving runs in the reverse order of entering: the stencil goes first, while the node itself has
// not yet begun to exit.
void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    if (!_stencil || !_stencil->isVisible()) {
        // Nothing marked: an inverted clipper shows all, a plain one nothing.
        if (_inverted) Node::visit(renderer, parentToWorld);
        return;
    }
    // The stencil is drawn in this node's space, so it needs the combined transform. Node::visit()
    // below takes the parent's transform, as this method does; passing nodeToWorld there would
    // apply the node's own transform twice.
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    // Kept alive over the walk: a child's draw may swap the stencil.
    Node* stencil = _stencil;
    stencil->retain();
    renderer.beginStencil(_inverted, _alphaThreshold);
    stencil->visit(renderer, nodeToWorld);
    renderer.beginClippedContent();
    Node::visit(renderer, parentToWorld);
    renderer.endClip();
    stencil->release();
}

} // namespace engine
