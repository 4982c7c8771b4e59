// The engine's debug log (printf formats), a sink that tests can read, and the message box hook.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Writes one line (no trailing newline needed) to the current sink; stderr by default.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; an empty function restores the default. Safe from any thread.
void setLogSink(LogSink sink);

// Collects every line logged while it lives, for tests; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;
    void clear();

private:
    struct State;
    State* _state;
};

// The platform message box. Desktop default: a log line; tests and backends may hook it.
using MessageBoxHook = std::function<void(const std::string& message, const std::string& title)>;
void setMessageBoxHook(MessageBoxHook hook);
void messageBox(const char* message, const char* title);

} // namespace engine
