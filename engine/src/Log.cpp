// The engine's debug log: printf-style lines to a replaceable sink, and the message box hook.
#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Formats printf-style messages and hands each line to one replaceable sink, or to stderr while
// none is set. Formatting happens before the sink's mutex is taken; the sink then runs with it
// held, so lines from several threads stay whole, and a sink must not log or set a sink itself.
// LogCapture swaps in a collecting sink and later puts the former one back. Message boxes have
// their own hook and mutex, and fall back to the log.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Built on first use, so static objects elsewhere can log from their constructors. Callers hold
// sinkMutex.
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageBoxHook& currentHook() {
    static MessageBoxHook hook;
    return hook;
}

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    char small[512];
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return format;
    // The count leaves out the ending zero: 511 characters fit in small, 512 need the second pass.
    if (static_cast<std::size_t>(needed) < sizeof small)
        return std::string(small, static_cast<std::size_t>(needed));
    std::string line(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<std::size_t>(needed));
    return line;
}

void writeLine(const std::string& text) {
    // One sink call per line, so a captured log reads the same as the console.
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

} // namespace

void debugLog(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    writeLine(line);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    LogSink previous;
};

LogCapture::LogCapture() : _state(new State) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    _state->previous = currentSink();
    State* state = _state;
    currentSink() = [state](const std::string& line) {
        std::lock_guard<std::mutex> stateLock(state->mutex);
        state->lines.push_back(line);
    };
}

LogCapture::~LogCapture() {
    {
        // writeLine calls the sink under this mutex, so after the swap nobody uses the state and
        // it can be deleted. Nested captures must end in reverse order, as each restores the sink
        // it found.
        std::lock_guard<std::mutex> lock(sinkMutex());
        currentSink() = std::move(_state->previous);
    }
    delete _state;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->lines;
}

bool LogCapture::contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return std::any_of(_state->lines.begin(), _state->lines.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->lines.clear();
}

void setMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    currentHook() = std::move(hook);
}

void messageBox(const char* message, const char* title) {
    std::string text = message ? message : "";
    std::string caption = title ? title : "";
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        // Copied so that the hook runs unlocked and may itself call messageBox or
        // setMessageBoxHook.
        hook = currentHook();
    }
    if (hook) {
        hook(text, caption);
    } else {
        debugLog("[message box] %s: %s", caption.c_str(), text.c_str());
    }
}

} // namespace engine
