// Desktop review prompt stand-in.
#include "services/DesktopReviewPrompt.h"

#include "engine/Log.h"

// Logs both texts and the three button titles as they stand at the call.
void DesktopReviewPrompt::initialize() {
    engine::debugLog("review prompt: \"%s\" / \"%s\" [%s] [%s] [%s]", _title.c_str(), _message.c_str(),
                     _cancel.c_str(), _rate.c_str(), _later.c_str());
}
