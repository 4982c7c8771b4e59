// What the application shows, as a replay compares it: the scene (splash, home, tutorial, run,
// result board), the dialog open over it (the scene's popup, the daily gift, a run's offer or
// pause) and, in a run, the run's own fingerprint (RunStateHash). Where widgets stand on the
// screen is left out: a new layout of a screen changes no recording.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

// One line, e.g. "scene=run dialog=offer-video run=0123456789abcdef".
std::string describeAppState(engine::Scene* running);
// A fingerprint of describeAppState().
uint64_t hashAppState(engine::Scene* running);
