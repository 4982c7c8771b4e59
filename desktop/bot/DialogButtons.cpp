/*
 * Finds a button on a scene's dialog panel by its position in the menu, and works out the world
 * point where a tap on it should land.
 */
#include "bot/DialogButtons.h"

#include "engine/Menu.h"
#include "engine/Node.h"
#include "gameplay/GameSence.h"

namespace desktop {

const engine::Node* dialogButton(const GameSence& scene, std::size_t index) {
    if (!scene.dialogLayer) return nullptr;
    const engine::Node* panel = scene.dialogLayer->getChildByTag(GameSence::kDialogPanelTag);
    if (!panel) return nullptr;
    // Only the first menu among the children counts: an index past its end gives null, and no
    // later menu is tried.
    for (const engine::Node* child : panel->getChildren())
        if (const auto* menu = dynamic_cast<const engine::Menu*>(child))
            return index < menu->getChildrenCount() ? menu->getChildren()[index] : nullptr;
    return nullptr;
}

const engine::Node* gemsButton(const GameSence& scene) {
    if (scene.openOffer == GameSence::Offer::None) return nullptr;
    return dialogButton(scene, scene.openOffer == GameSence::Offer::Gems ? 1 : 2);
}

std::optional<engine::Vec2> settledCentre(const engine::Node& node) {
    for (const engine::Node* at = &node; at; at = at->getParent())
        if (at->getNumberOfRunningActions() > 0) return std::nullopt;
    // The node's own origin in world space: at (200, 300), a 100 by 40 button gives (250, 320).
    const engine::Vec2 corner = node.convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size size = node.getContentSize();
    return engine::Vec2{corner.x + size.width / 2, corner.y + size.height / 2};
}

} // namespace desktop
