// Desktop Java host start-up.
#include "services/DesktopJavaHost.h"

#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"

#ifdef VORNEL_HAS_JNI
#include "engine/JniHelper.h"
#include "platform/JavaCallbacks.h"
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
