// The game's start and end on the desktop, shared by the `vornel` runner and the library a
// Java host loads: the native start-up hook and the context attributes as the Android host
// runs them, and the worker threads stopped before static destruction.
#pragma once

class GameApplication;

namespace desktop {

// Runs the start-up hook; the application it made, or null (with a log line).
GameApplication* startGameApplication();
// Writes the saves still on their way and stops the engine's worker threads.
void endGame();

} // namespace desktop
