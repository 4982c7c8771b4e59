// The exported host callbacks, their registration with an embedded VM, and JNI_OnLoad.
#include "platform/JavaCallbacks.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "platform/HostEvents.h"
#include "platform/JavaHostCalls.h"
#include "platform/VideoNotifications.h"

#ifdef VORNEL_HAS_JNI
#include "engine/JniHelper.h"
#endif

namespace {

// Receives the Java host's callbacks, makes them reachable from Java and holds the forwarder for
// login answers. The login, share and game-service callbacks turn their arguments into words and
// post them as host events; the two video callbacks post a notification. A login comes back later
// on the main thread through forwardLoginMessage. The functions are bound either by name when Java
// loads the library, with JNI_OnLoad caching the host classes, or by installJavaBridge when this
// process created the VM.
LoginMessageForwarder& loginForwarder() {
    // Built on first use, so a forwarder can be registered even from another file's static
    // initialiser.
    static LoginMessageForwarder forwarder;
    return forwarder;
}

} // namespace

void setLoginMessageForwarder(LoginMessageForwarder forwarder) {
    loginForwarder() = std::move(forwarder);
}

void forwardLoginMessage(int code, const char* userName, const char* password) {
    // An empty std::function tests as false; calling it would throw std::bad_function_call.
    if (loginForwarder()) {
        loginForwarder()(code, userName, password);
        return;
    }
    engine::debugLog("login answer %d has no account client to go to", code);
}

#ifdef VORNEL_HAS_JNI

using engine::JniHelper;

extern "C" {

JNIEXPORT void JNICALL Java_vn_quorvix_zentro_libs_ZentroButton_nativeOnLogin(JNIEnv* env, jclass, jint code,
                                                                              jstring userName,
                                                                              jstring password) {
    if (code > 0) {
        // Converted here: the Java strings are only valid during this call. A missing one
        // reads as empty, so the account client never gets a null for a successful login.
        postHostEvent({"login", std::to_string(code), JniHelper::toUtf8(env, userName),
                       JniHelper::toUtf8(env, password)});
    } else {
        // The event keeps its four words even without a user, because the handler matches a login
        // only at that count.
        postHostEvent({"login", std::to_string(code), "", ""});
    }
}

JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeLoginCallback(JNIEnv*, jclass,
                                                                                         jint code) {
    postHostEvent({"fb-login", std::to_string(code)});
}

JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeShareDialogComplete(JNIEnv*,
                                                                                               jclass,
                                                                                               jint code) {
    postHostEvent({"share", std::to_string(code)});
}

// The leaderboard's and the achievements' answers carry nothing the game uses; they are kept
// with the others all the same.
JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeAchievementCallback(JNIEnv*,
                                                                                               jclass) {
    postHostEvent({"achievement"});
}

JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeScoreCallback(JNIEnv*, jclass) {
    postHostEvent({"score"});
}

JNIEXPORT void JNICALL Java_org_zentro_cpp_AppActivity_rewardWatchVideo(JNIEnv*, jclass, jint flag) {
    postVideoNotificationOnMainThread(EVENT_REWARD_WATCH_VIDEO, flag != 0);
}

JNIEXPORT void JNICALL Java_org_zentro_cpp_AppActivity_closeFullAdsAfterWatchVideo(JNIEnv*, jclass,
                                                                                   jint flag) {
    postVideoNotificationOnMainThread(EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, flag != 0);
}

// When a Java process loads us as a library: the VM is the process's, the callbacks are
// found by their names, and this is the one place where FindClass is sure to see the
// application's classes.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The VM goes in first, because an environment for this thread can only come from it.
    JniHelper::setJavaVM(vm);
    if (JNIEnv* env = JniHelper::getEnv()) {
        for (const char* name : {JavaHostClasses::ZentroButton, JavaHostClasses::FacebookManager,
                                 JavaHostClasses::GooglePlayManager, JavaHostClasses::MyAdsManager,
                                 JavaHostClasses::AppActivity}) {
            JniHelper::cacheClass(env, name);
        }
    }
    // Returned even if a class could not be cached, so a missing host class does not stop the
    // library from loading.
    return JNI_VERSION_1_6;
}

} // extern "C"

namespace {

struct NativeMethod {
    const char* name;
    // A JNI type signature: "(I)V" takes an int and returns nothing. It must match the Java
    // declaration exactly, or the registration fails.
    const char* signature;
    void* function;
};

bool registerNatives(JNIEnv* env, const char* className, std::initializer_list<NativeMethod> methods) {
    jclass cls = JniHelper::getClass(env, className);
    if (!cls) return false;
    std::vector<JNINativeMethod> table;
    for (const NativeMethod& method : methods) {
        // Some JNI headers declare these fields as plain char*, hence the casts; the strings are
        // only read.
        table.push_back(JNINativeMethod{const_cast<char*>(method.name), const_cast<char*>(method.signature),
                                        method.function});
    }
    env->RegisterNatives(cls, table.data(), static_cast<jint>(table.size()));
    // A name or signature that the class does not declare makes RegisterNatives throw
    // NoSuchMethodError. The exception has to be cleared before further classes are looked up.
    const bool failed = JniHelper::clearPendingException(env, "RegisterNatives");
    // Local references are freed automatically when a native method returns to Java. Code that
    // created the VM itself has no such return, so this one is released by hand.
    env->DeleteLocalRef(cls);
    return !failed;
}

} // namespace

bool installJavaBridge(JNIEnv* env) {
    if (!env) return false;
    bool ok =
        registerNatives(env, JavaHostClasses::ZentroButton,
                        {{"nativeOnLogin", "(ILjava/lang/String;Ljava/lang/String;)V",
                          reinterpret_cast<void*>(&Java_vn_quorvix_zentro_libs_ZentroButton_nativeOnLogin)}});
    // The call stands before "&& ok", so an earlier failure does not skip it. If ZentroButton
    // fails, the other two classes still get their callbacks and the result is still false.
    ok = registerNatives(
             env, JavaHostClasses::FacebookManager,
             {{"nativeLoginCallback", "(I)V",
               reinterpret_cast<void*>(&Java_vn_quorvix_libs_facebook_FacebookManager_nativeLoginCallback)},
              {"nativeShareDialogComplete", "(I)V",
               reinterpret_cast<void*>(
                   &Java_vn_quorvix_libs_facebook_FacebookManager_nativeShareDialogComplete)},
              {"nativeAchievementCallback", "()V",
               reinterpret_cast<void*>(
                   &Java_vn_quorvix_libs_facebook_FacebookManager_nativeAchievementCallback)},
              {"nativeScoreCallback", "()V",
               reinterpret_cast<void*>(
                   &Java_vn_quorvix_libs_facebook_FacebookManager_nativeScoreCallback)}}) &&
         ok;
    ok = registerNatives(
             env, JavaHostClasses::AppActivity,
             {{"rewardWatchVideo", "(I)V",
               reinterpret_cast<void*>(&Java_org_zentro_cpp_AppActivity_rewardWatchVideo)},
              {"closeFullAdsAfterWatchVideo", "(I)V",
               reinterpret_cast<void*>(&Java_org_zentro_cpp_AppActivity_closeFullAdsAfterWatchVideo)}}) &&
         ok;
    // These two classes have no callbacks to register here and are only looked up for the outgoing
    // calls.
    ok = JniHelper::cacheClass(env, JavaHostClasses::GooglePlayManager) && ok;
    ok = JniHelper::cacheClass(env, JavaHostClasses::MyAdsManager) && ok;
    if (!ok) engine::debugLog("the Java host is incomplete: some calls or callbacks will not work");
    return ok;
}

#endif // VORNEL_HAS_JNI
