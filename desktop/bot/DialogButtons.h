// Where the bot and the soak's player find the buttons of the run's dialogs, and where a finger
// taps one once its panel has stopped moving.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/Types.h"

class GameSence;
namespace engine {
class Node;
}

namespace desktop {

// The n-th button of the menu on the run's dialog panel; null while there is none.
const engine::Node* dialogButton(const GameSence& scene, std::size_t index);
// The gems button of the death offer open now (the offers make video or invitation, no, gems;
// the last offer no, gems); null when no offer is open.
const engine::Node* gemsButton(const GameSence& scene);
// The middle of `node` in design units; none while it or a parent still moves (a panel bouncing
// in is not where it will be).
std::optional<engine::Vec2> settledCentre(const engine::Node& node);

} // namespace desktop
