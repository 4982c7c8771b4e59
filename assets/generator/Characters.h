// Stick-figure characters drawn on a given skeleton, for drawings that compose several figures.
#pragma once

#include <cairo.h>

#include <string>

#include "StickFigure.h"

namespace assetgen {

// One of the five player characters ("stickman", "g", "hitgirl", "ladygirl", "hitman"), in
// figure units (between beginFigure and endFigure). `flutter` moves scarves and hair.
void drawCharacter(cairo_t* cr, const std::string& variant, const Skeleton& s, double flutter);

// A running enemy ("plain", "cap", "demon", "gunner", "pirate") on the given skeleton.
void drawRunnerFigure(cairo_t* cr, const std::string& variant, Skeleton s, double phase);

} // namespace assetgen
