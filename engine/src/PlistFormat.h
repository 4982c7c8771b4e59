// Reading and writing XML property lists into the engine's value model.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Value.h"

namespace engine::plist {

// Parses a whole plist document. False with `error` set when the text is not a well-formed
// plist; `root` is then left null.
bool parse(const char* data, std::size_t size, Value& root, std::string& error);

// The document text for `root`: Apple's XML plist form, tab-indented, keys in map order.
std::string write(const Value& root);

} // namespace engine::plist
