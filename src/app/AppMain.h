// The native start-up hook the host calls once when it loads the game's library.
#pragma once

// Writes the hook's name to the log (tag "main", debug priority) and creates the application
// object, which lives for the rest of the process. `jniEnv` is the host's JNI environment
// (unused). Exported from the game's shared library, where the host looks it up by name.
extern "C" __attribute__((visibility("default"))) void vornel_android_app_init(void* jniEnv);
