// Desktop Java host start-up.
#include "services/DesktopJavaHost.h"

#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"

#ifdef VORNEL_HAS_JNI
#include "engine/JniHelper.h"
#include "platform/JavaCallbacks.h"

namespace {

// The variables the VM reads its options from by itself.
bool vmOptionsFromEnvironment() {
    for (const char* name : {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

} // namespace
#endif

std::string DesktopJavaHost::defaultJarPath() {
    if (const char* fromEnv = std::getenv("VORNEL_HOST_JAR"); fromEnv && *fromEnv) return fromEnv;
#ifdef VORNEL_HOST_JAR
    return VORNEL_HOST_JAR;
#else
    return "";
#endif
}

bool DesktopJavaHost::start(const DesktopJavaHostOptions& options) {
#ifdef VORNEL_HAS_JNI
    const std::string jar = options.jarPath.empty() ? defaultJarPath() : options.jarPath;
    if (jar.empty() || !engine::FileUtils::getInstance()->isFileExist(jar)) {
        engine::debugLog("Java host: no host jar (%s); running without it", jar.c_str());
        return false;
    }
    engine::JavaVmConfig config;
    config.classPath = jar;
    for (const std::string& entry : options.extraClassPath) config.classPath += ":" + entry;
    config.printHook = options.printHook;
    // -Xrs leaves SIGINT and SIGTERM to the game instead of the JVM.
    config.options = {"-Xrs", "-Dvornel.writable=" + engine::FileUtils::getInstance()->getWritablePath()};
    // The host answers a few calls a minute, and a VM sized for a desktop (a heap of a 64th of
    // the machine's memory, that the collector touches region by region, and two compilers
    // whose code and work space grow as methods get hot) made it the part of the game that grew
    // for an hour. Sized as a phone's app instead: a small heap, touched at start, with the serial
    // collector, and one thread of the quick compiler (the interpreter alone made a call that
    // writes the game service's record take 14 ms of the frame). Options given by the caller
    // come later and win; options from the environment replace these altogether (the VM refuses
    // to start when two name different collectors, and ends the process).
    if (vmOptionsFromEnvironment()) {
        engine::debugLog("Java host: VM options from the environment; the host's own sizing left out");
    } else {
        config.options.insert(config.options.end(),
                              {"-XX:+UseSerialGC", "-Xms8m", "-Xmn1m", "-Xmx64m", "-XX:+AlwaysPreTouch",
                               "-XX:TieredStopAtLevel=1", "-XX:CICompilerCount=1",
                               "-XX:ReservedCodeCacheSize=16m"});
    }
    config.options.insert(config.options.end(), options.jvmOptions.begin(), options.jvmOptions.end());
    if (!engine::JniHelper::createJavaVM(config)) {
        engine::debugLog("Java host: no JVM; running without it");
        return false;
    }
    return installJavaBridge(engine::JniHelper::getEnv());
#else
    (void)options;
    engine::debugLog("Java host: built without JNI; running without it");
    return false;
#endif
}
