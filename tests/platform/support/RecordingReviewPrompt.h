// A review prompt that records its texts and its initialisation.
#pragma once

#include <string>
#include <vector>

#include "platform/ReviewPrompt.h"

// Each text is stored behind a short word for the setter that received it, so equal texts given to
// two buttons stay distinguishable. Sharing one vector with initialize shows whether the texts
// were set before or after it.
class RecordingReviewPrompt : public ReviewPrompt {
public:
    void setTitle(const std::string& text) override { calls.push_back("title " + text); }
    void setMessage(const std::string& text) override { calls.push_back("message " + text); }
    void setCancelButtonTitle(const std::string& text) override { calls.push_back("cancel " + text); }
    void setRateButtonTitle(const std::string& text) override { calls.push_back("rate " + text); }
    void setRateLaterButtonTitle(const std::string& text) override { calls.push_back("later " + text); }
    void initialize() override { calls.push_back("initialize"); }

    std::vector<std::string> calls;
};
