// The desktop Java host's settings and records are Java properties files in the writable
// folder; the desktop side reads them as the host does.
#pragma once

#include <map>
#include <string>

namespace desktop {

// "key=value" (or "key: value") lines of a Java properties file; comments and blank lines
// skipped, the value's surrounding blanks trimmed (the host's files need no escapes).
std::map<std::string, std::string> readProperties(const std::string& text);

} // namespace desktop
