// Starts the desktop Java host: an embedded JVM with the host's jar, told where the game's
// writable directory is, with the bridge's callbacks registered. Without a JDK or the jar
// the game runs on without a host (every host call is skipped).
#pragma once

#include <string>
#include <vector>

#ifdef VORNEL_HAS_JNI
#include "engine/JniHelper.h"
#endif

struct DesktopJavaHostOptions {
    std::string jarPath;                     // empty: $VORNEL_HOST_JAR, else the jar of this build
    std::vector<std::string> extraClassPath; // further jars or folders after the host's
    std::vector<std::string> jvmOptions;     // e.g. "-Xcheck:jni", "-Dvornel.video.seconds=1"
#ifdef VORNEL_HAS_JNI
    engine::JvmPrintHook printHook = nullptr; // where the JVM's own messages go
#endif
};

class DesktopJavaHost {
public:
    static std::string defaultJarPath();
    // Call on the main thread, once; true when the host is reachable.
    static bool start(const DesktopJavaHostOptions& options = {});
};
