// The desktop review prompt: keeps its texts and logs them once initialised.
#pragma once

#include "platform/ReviewPrompt.h"

// Holds the prompt's two texts and three button titles as plain strings. initialize() logs what
// they contain at that moment, so the setters have to run first; one never set shows as empty.
class DesktopReviewPrompt : public ReviewPrompt {
public:
    void setTitle(const std::string& title) override { _title = title; }
    void setMessage(const std::string& message) override { _message = message; }
    void setCancelButtonTitle(const std::string& title) override { _cancel = title; }
    void setRateButtonTitle(const std::string& title) override { _rate = title; }
    void setRateLaterButtonTitle(const std::string& title) override { _later = title; }
    void initialize() override;

private:
    std::string _title, _message, _cancel, _rate, _later;
};
