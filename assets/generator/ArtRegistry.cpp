// Maps the manifest's drawing names to the functions that draw them.
#include "ArtRegistry.h"

#include <stdexcept>

namespace assetgen {

// The first call passes a local registry through the five register functions and keeps the result
// for the life of the program; C++ runs that initialisation only once, even when several threads
// arrive together.
const ArtRegistry& ArtRegistry::all() {
    static const ArtRegistry registry = [] {
        ArtRegistry r;
        registerCharacterArt(r);
        registerEnemyArt(r);
        registerEffectArt(r);
        registerInterfaceArt(r);
        registerSceneryArt(r);
        return r;
    }();
    return registry;
}

void ArtRegistry::add(const std::string& name, ArtFunction fn) {
    // emplace leaves an existing entry alone and returns false, so duplicates stop here.
    if (!_functions.emplace(name, fn).second)
        throw std::logic_error("drawing \"" + name + "\" registered twice");
}

ArtFunction ArtRegistry::find(const std::string& name) const {
    auto found = _functions.find(name);
    return found == _functions.end() ? nullptr : found->second;
}

} // namespace assetgen
