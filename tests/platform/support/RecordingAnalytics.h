// An analytics service that only records what it is asked, one line per call.
#pragma once

#include <string>
#include <vector>

#include "platform/AnalyticsService.h"

// Different kinds of call go into one vector, so a test can check their order as well as their
// content, such as a dispatch coming after its event.
class RecordingAnalytics : public AnalyticsService {
public:
    void initialize() override { calls.push_back("initialize"); }
    void startSession() override { calls.push_back("startSession"); }
    void stopSession() override { calls.push_back("stopSession"); }
    void logScreen(const std::string& screen) override { calls.push_back("logScreen " + screen); }
    // "logEvent <category>|<action>|<label>|<value>"
    void logEvent(const std::string& category, const std::string& action, const std::string& label,
                  int value) override {
        // An empty label leaves two bars side by side: "Free Gem", "EventActionClick", "" and 1
        // give "logEvent Free Gem|EventActionClick||1".
        calls.push_back("logEvent " + category + "|" + action + "|" + label + "|" + std::to_string(value));
    }
    void dispatchHits() override { calls.push_back("dispatchHits"); }

    std::vector<std::string> calls;
};
