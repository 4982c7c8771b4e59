// What the screens of this floor open but cannot know: the home menu, the high-score table and
// the quit popup belong to the floors above. The application shell defines these
// (app/ScreenRoutes.cpp), as it defines the result board's routes.
#pragma once

#include "engine/MenuItem.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

class PopupTopLayer;

namespace ScreenRoutes {
// The home menu, as a new scene.
engine::Scene* homeScene();
// The high-score table, made and initialised with the close callback; autoreleased.
engine::Node* highScoreTable(const engine::MenuItem::Callback& closeCallback);
// The promotion's quit popup at the given horizontal scale; autoreleased.
PopupTopLayer* quitPopup(float scale, const engine::MenuItem::Callback& closeCallback);
} // namespace ScreenRoutes
