// The server's log: one line per event on standard error, filtered by level.
#pragma once

#include <string>
#include <string_view>

namespace vornel::server {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

bool parseLogLevel(std::string_view text, LogLevel& out);
void setLogLevel(LogLevel level);
bool logEnabled(LogLevel level);
void logLine(LogLevel level, const std::string& message);

} // namespace vornel::server
