/*
 * Opens the first library in a list of names that loads, then looks up symbols in it.
 */
#include "engine/DynamicLibrary.h"

#include <dlfcn.h>

namespace engine {

DynamicLibrary::DynamicLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        _handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (_handle) return;
        const char* why = dlerror();
        // Keeps the earliest failure, even if a later name opens.
        if (_error.empty() && why) _error = why;
    }
}

void* DynamicLibrary::find(const char* name) const {
    return _handle ? dlsym(_handle, name) : nullptr;
}

} // namespace engine
