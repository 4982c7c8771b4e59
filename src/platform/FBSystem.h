// The social-network side of the Java host: rating, the social page, the share dialog, and
// the host's login answers passed on to the registered listeners.
#pragma once

#include <vector>

#include "platform/FacebookListener.h"

class FBSystem : public FacebookListener {
public:
    // Created on the first call and never released.
    static FBSystem* system();

    void showRate();
    void showPage(const char* pageId);
    void showShareDialog(const char* link, const char* title, const char* caption, const char* description,
                         const char* picture);

    void onLoginFinished(int code) override;
    void onShowShareDialog(int code, const char* text) override;

    // Not owned. Adding does not check for duplicates; removing takes every registration.
    void addListener(FacebookListener* listener);
    void removeListener(FacebookListener* listener);

    std::vector<FacebookListener*> listeners;

private:
    FBSystem() = default;
    void init();
    // Calls `call` on each listener in registration order, skipping any that an earlier
    // one removed, so a listener may unregister (and go away) from inside a callback.
    template <class Call> void notify(Call call);
};
