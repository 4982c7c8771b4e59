// A scene: the root of what the director runs. Its content size is the window's design size.
#pragma once

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    NodeKind getKind() const override { return NodeKind::Scene; }
};

} // namespace engine
