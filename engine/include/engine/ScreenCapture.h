// Screen capture: the frame being drawn, saved as a PNG once it has been drawn.
#pragma once

#include <functional>
#include <string>

namespace engine::utils {

// After the current frame is drawn, saves it (at the window's size) and calls back on the
// main thread with success and the full path. A relative `filename` goes into the
// writable directory. A backend without a frame, or a file that cannot be written, calls
// back with false (and a log line).
void captureScreen(const std::function<void(bool succeed, const std::string& outputFile)>& afterCaptured,
                   const std::string& filename);

} // namespace engine::utils
