// A layer: a full-window node to group a scene's content; placed by its bottom-left corner.
#pragma once

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    NodeKind getKind() const override { return NodeKind::Layer; }
};

} // namespace engine
