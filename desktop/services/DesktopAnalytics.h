// The desktop analytics service: one JSON line per session change, screen or event, with
// the time, appended to "analytics.jsonl" in the writable directory when hits are
// dispatched (and when the session stops or the service goes away).
#pragma once

#include <cstdio>
#include <string>

#include "platform/AnalyticsService.h"

class DesktopAnalytics : public AnalyticsService {
public:
    // An empty path means "analytics.jsonl" in the engine's writable directory.
    explicit DesktopAnalytics(std::string path = "");
    ~DesktopAnalytics() override;
    DesktopAnalytics(const DesktopAnalytics&) = delete;
    DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

    void initialize() override;
    void startSession() override;
    void stopSession() override;
    void logScreen(const std::string& screen) override;
    void logEvent(const std::string& category, const std::string& action, const std::string& label,
                  int value) override;
    void dispatchHits() override;

    const std::string& path() const { return _path; }

private:
    void queue(const std::string& fields);
    void flush();

    std::string _path;
    std::string _pending; // whole lines not yet written
    std::FILE* _file = nullptr;
    bool _openFailed = false;
};
