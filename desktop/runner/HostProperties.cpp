// A Java properties file's lines, as the desktop host writes them.
#include "runner/HostProperties.h"

#include <sstream>

namespace desktop {

std::map<std::string, std::string> readProperties(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#' || line[start] == '!') continue;
        // The first separator splits the line, so "a=b:c" gives key "a" and value "b:c"; a line
        // without one is dropped.
        const std::size_t eq = line.find_first_of("=:", start);
        if (eq == std::string::npos) continue;
        std::string key = line.substr(start, eq - start), value = line.substr(eq + 1);
        key.erase(key.find_last_not_of(" \t") + 1);
        const std::size_t v = value.find_first_not_of(" \t");
        // Trimming "\r" as well keeps files with CRLF line ends from leaving it on the value.
        value = v == std::string::npos ? "" : value.substr(v, value.find_last_not_of(" \t\r") + 1 - v);
        // A repeated key keeps its last value.
        out[key] = value;
    }
    return out;
}

} // namespace desktop
