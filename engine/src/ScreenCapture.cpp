// Screen capture through the director's after-draw hook and the backend's frame read-back.
#include "engine/ScreenCapture.h"

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine::utils {

// Builds the target path at once, then waits for the next draw to read the frame back and save it.
// Each step runs only if the one before it succeeded, and the callback, if there is one, gets the
// outcome together with the full path.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& filename) {
    const std::string path = !filename.empty() && filename.front() == '/'
                                 ? filename
                                 : FileUtils::getInstance()->getWritablePath() + filename;
    // Both values are captured by copy, because the caller's references may be gone by the time
    // the frame is drawn.
    Director::getInstance()->runAfterNextDraw([afterCaptured, path] {
        bool ok = false;
        Backend* backend = Director::getInstance()->getBackend();
        Image image;
        if (!backend) {
            debugLog("captureScreen: no backend to capture \"%s\" from", path.c_str());
        } else if (!backend->captureFrame(image)) {
            debugLog("captureScreen: the %s backend has no frame for \"%s\"", backend->getName(),
                     path.c_str());
        } else if (!image.saveToFile(path)) {
            debugLog("captureScreen: \"%s\" could not be written", path.c_str());
        } else {
            ok = true;
        }
        if (afterCaptured) afterCaptured(ok, path);
    });
}

} // namespace engine::utils
