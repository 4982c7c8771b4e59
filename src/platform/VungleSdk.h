// The Vungle video SDK and its listener.
#pragma once

#include <string>

// Declares the Vungle calls the game makes and the listener that hears the results. Listener
// methods have empty bodies, so a subclass overrides only what it needs, while an SDK
// implementation must supply everything.
class VungleListener {
public:
    virtual ~VungleListener() = default;
    virtual void onVungleCacheAvailable() {}
    virtual void onVungleStarted() {}
    virtual void onVungleFinished() {}
    virtual void onVungleAdViewed(bool isComplete) { (void)isComplete; }
    virtual void onVungleAdReward(const std::string& name) { (void)name; }
};

class VungleSdk {
public:
    virtual ~VungleSdk() = default;
    virtual void setListener(VungleListener* listener) = 0; // not owned
    virtual bool isAdPlayable() = 0;
    virtual void playAd() = 0;
};
