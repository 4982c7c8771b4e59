// A shared library holding the bridge, for a plain Java process to load: its JNI_OnLoad
// provides the VM and the host's calls find our callbacks by their exported names. The
// natives here let the Java side drive the main thread and read what arrived.
#include <jni.h>

#include <string>
#include <thread>

#include "engine/JniHelper.h"
#include "engine/MainThreadQueue.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/FBSystem.h"
#include "platform/JavaCallbacks.h"
#include "platform/VideoNotifications.h"

namespace {

std::string& arrived() {
    static std::string text;
    return text;
}

struct LoginListener : FacebookListener {
    void onLoginFinished(int code) override { arrived() += "facebook login " + std::to_string(code) + "\n"; }
} gFacebookListener;

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_vornel_probe_LoadedLibraryCheck_install(JNIEnv*, jclass) {
    engine::MainThreadQueue::markMainThread();
    setLoginMessageForwarder([](int code, const char* name, const char* password) {
        arrived() += "login " + std::to_string(code) + " " + (name ? name : "<null>") + " " +
                     (password ? password : "<null>") + "\n";
    });
    FBSystem::system()->addListener(&gFacebookListener);
    for (const char* name : {EVENT_REWARD_WATCH_VIDEO, EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO}) {
        engine::NotificationCenter::getInstance()->addObserver(
            &gFacebookListener, name, [name](engine::Ref* payload) {
                auto* boxed = dynamic_cast<engine::Bool*>(payload);
                arrived() += std::string(name) + " " + (boxed && boxed->getValue() ? "true" : "false") + "\n";
            });
    }
}

// Runs the main thread's queue once and returns what reached the game since the last call.
JNIEXPORT jstring JNICALL Java_vornel_probe_LoadedLibraryCheck_drain(JNIEnv* env, jclass) {
    engine::MainThreadQueue::instance().drain();
    engine::AutoreleasePool::current().clear();
    jstring text = engine::JniHelper::newString(env, arrived());
    arrived().clear();
    return text;
}

JNIEXPORT void JNICALL Java_vornel_probe_LoadedLibraryCheck_submitScore(JNIEnv*, jclass, jint score) {
    ButtonPlatformSupport::submitScore(score);
}

// From a thread the VM has never seen: it is attached, finds the host class through the
// cache filled by JNI_OnLoad, and is detached when it ends.
JNIEXPORT void JNICALL Java_vornel_probe_LoadedLibraryCheck_submitScoreFromNativeThread(JNIEnv*, jclass,
                                                                                        jint score) {
    std::thread([score] { ButtonPlatformSupport::submitScore(score); }).join();
}

} // extern "C"
