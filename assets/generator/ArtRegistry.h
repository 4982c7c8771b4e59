// Maps the manifest's drawing names ("runner", "dice", ...) to the functions that draw them.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "Manifest.h"

namespace assetgen {

// Draws on a cleared, transparent canvas of spec.width × spec.height, y downwards.
using ArtFunction = void (*)(cairo_t* cr, const ArtSpec& spec);

class ArtRegistry {
public:
    // Every drawing of the generator, registered by the Art*.cpp files.
    static const ArtRegistry& all();

    void add(const std::string& name, ArtFunction fn);
    // Null for an unknown name.
    ArtFunction find(const std::string& name) const;

private:
    std::map<std::string, ArtFunction> _functions;
};

void registerCharacterArt(ArtRegistry& registry);
void registerEnemyArt(ArtRegistry& registry);
void registerEffectArt(ArtRegistry& registry);
void registerInterfaceArt(ArtRegistry& registry);
void registerSceneryArt(ArtRegistry& registry);

} // namespace assetgen
