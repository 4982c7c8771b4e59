// Lines are written whole under a lock so that request threads never interleave them.
#include "Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace vornel::server {
namespace {

// Filters messages by one process-wide level and writes those that pass to standard error with a
// UTC time and the level's name. The level is atomic, so logEnabled() can test it without the
// lock, which covers only the write and flush.
std::atomic<int> gLevel{static_cast<int>(LogLevel::Info)};
std::mutex gMutex;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "error";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Info:
        return "info";
    case LogLevel::Debug:
        return "debug";
    }
    return "?";
}

} // namespace

bool parseLogLevel(std::string_view text, LogLevel& out) {
    // Compares with the names that levelName() prints, exactly and in lower case; out is untouched
    // when nothing matches.
    for (auto level : {LogLevel::Error, LogLevel::Warn, LogLevel::Info, LogLevel::Debug}) {
        if (text == levelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

void setLogLevel(LogLevel level) {
    gLevel = static_cast<int>(level);
}

bool logEnabled(LogLevel level) {
    // Lower numbers are more severe: at Info (2), Warn (1) passes and Debug (3) does not.
    return static_cast<int>(level) <= gLevel.load(std::memory_order_relaxed);
}

void logLine(LogLevel level, const std::string& message) {
    if (!logEnabled(level)) return;
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Taken after the time stamp is made, so neighbouring lines can be slightly out of time order.
    std::lock_guard lock(gMutex);
    std::fprintf(stderr, "%s %s %s\n", stamp, levelName(level), message.c_str());
    std::fflush(stderr);
}

} // namespace vornel::server
