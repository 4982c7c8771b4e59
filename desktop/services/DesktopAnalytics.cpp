// JSON-lines analytics log for desktop runs.
#include "services/DesktopAnalytics.h"

#include <cmath>
#include <ctime>
#include <utility>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/JniStringConversion.h"
#include "engine/Log.h"

namespace {

// A JSON string literal; ill-formed UTF-8 is replaced first, so every line is valid JSON.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Bytes of multi-byte characters match no case and pass through unchanged, so accented text
    // stays readable in the log.
    for (char c : engine::sanitizeUtf8(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// UTC, to the millisecond: "2025-12-23T03:22:01.123Z".
std::string timestamp() {
    const double now = engine::Clock::now();
    const double whole = std::floor(now);
    const auto seconds = static_cast<std::time_t>(whole);
    // Truncating keeps the value within 0 to 999. A fraction of 0.9996 gives 999, where rounding
    // would give 1000 and a fourth digit.
    const int millis = static_cast<int>((now - whole) * 1000.0);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMillis[48];
    std::snprintf(withMillis, sizeof withMillis, "%s.%03dZ", text, millis);
    return withMillis;
}

} // namespace

DesktopAnalytics::DesktopAnalytics(std::string path) : _path(std::move(path)) {
    // The folder is asked for once, here, so the writable path has to be settled before this
    // object is made.
    if (_path.empty()) _path = engine::FileUtils::getInstance()->getWritablePath() + "analytics.jsonl";
}

DesktopAnalytics::~DesktopAnalytics() {
    // Flushing may open the file for the first time, so it comes before the close.
    flush();
    if (_file) std::fclose(_file);
}

void DesktopAnalytics::initialize() {
    engine::debugLog("analytics: logging to %s", _path.c_str());
}

void DesktopAnalytics::startSession() {
    queue("\"type\":\"session\",\"state\":\"start\"");
}

void DesktopAnalytics::stopSession() {
    // Queued before the flush, so the stop line goes out with the same batch.
    queue("\"type\":\"session\",\"state\":\"stop\"");
    flush();
}

void DesktopAnalytics::logScreen(const std::string& screen) {
    queue("\"type\":\"screen\",\"screen\":" + quoted(screen));
}

void DesktopAnalytics::logEvent(const std::string& category, const std::string& action,
                                const std::string& label, int value) {
    queue("\"type\":\"event\",\"category\":" + quoted(category) + ",\"action\":" + quoted(action) +
          ",\"label\":" + quoted(label) + ",\"value\":" + std::to_string(value));
}

void DesktopAnalytics::dispatchHits() {
    flush();
}

void DesktopAnalytics::queue(const std::string& fields) {
    // The fields arrive as finished JSON members without braces. The time is that of the call, not
    // of the later write.
    _pending += "{\"time\":\"" + timestamp() + "\"," + fields + "}\n";
}

void DesktopAnalytics::flush() {
    // With nothing queued the file isn't even opened, so a run without hits creates none.
    if (_pending.empty()) return;
    // The file is opened once and kept open. A failed open is remembered, so it is neither retried
    // nor logged again.
    if (!_file && !_openFailed) {
        _file = std::fopen(_path.c_str(), "a");
        if (!_file) {
            _openFailed = true;
            engine::debugLog("analytics: cannot open %s; hits are dropped", _path.c_str());
        }
    }
    if (_file) {
        if (std::fwrite(_pending.data(), 1, _pending.size(), _file) != _pending.size() ||
            std::fflush(_file) != 0) {
            engine::debugLog("analytics: writing %s failed", _path.c_str());
        }
    }
    // Cleared whether or not the write worked, so the buffer can't grow without end when the file
    // is unusable.
    _pending.clear();
}
