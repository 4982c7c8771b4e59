// The native start-up hook.
#include "app/AppMain.h"

#include "app/GameApplication.h"

#ifdef __ANDROID__
#include <android/log.h>
#else
#include "engine/Log.h"
#endif

// The application object is never deleted, by design; the analyzer reports that at the brace.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
extern "C" void vornel_android_app_init(void* /*jniEnv*/) {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", __func__);
#else
    engine::debugLog("D/main: %s", __func__);
#endif
    // Kept by the engine as the application instance for the life of the process.
    new GameApplication();
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
