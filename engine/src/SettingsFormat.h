// The text of the stored-settings file: <entry key="...">value</entry> elements under one
// "userDefaultRoot" element.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine::settings {

using Values = std::map<std::string, std::string>;

// False, with the reason in `error` and `values` left empty, for text that is not a settings
// file.
bool parse(const char* data, std::size_t size, Values& values, std::string& error);

std::string write(const Values& values);

} // namespace engine::settings
