// The analytics service as the game uses it. Called on the main thread only.
#pragma once

#include <string>

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void initialize() = 0;
    virtual void startSession() = 0;
    virtual void stopSession() = 0;
    virtual void logScreen(const std::string& screen) = 0;
    virtual void logEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value) = 0;
    // Sends what is queued now.
    virtual void dispatchHits() = 0;
};
