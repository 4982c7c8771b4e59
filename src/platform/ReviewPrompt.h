// The review prompt's texts and initialisation; showing it goes through the Java host.
#pragma once

#include <string>

// Declares the interface that takes the review prompt's texts and a separate listener for the
// player's answers. The listener's empty defaults let a subclass override just the answers it
// needs; no method here connects the two.
class ReviewPromptListener {
public:
    virtual ~ReviewPromptListener() = default;
    virtual void onDisplayAlert() {}
    virtual void onDeclineToRate() {}
    virtual void onRemindLater() {}
    virtual void onRate() {}
};

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setMessage(const std::string& message) = 0;
    virtual void setCancelButtonTitle(const std::string& title) = 0;
    virtual void setRateButtonTitle(const std::string& title) = 0;
    virtual void setRateLaterButtonTitle(const std::string& title) = 0;
    virtual void initialize() = 0;
};
