// The native callbacks the Java host calls, exported under their JNI names. They may run on
// any Java thread: each converts its Java arguments there and hands all of its work to the
// engine's main-thread queue, so listeners, observers and the store see only the main thread.
#pragma once

#include <functional>

#ifdef VORNEL_HAS_JNI
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_vn_quorvix_zentro_libs_ZentroButton_nativeOnLogin(JNIEnv* env, jclass cls,
                                                                              jint code, jstring userName,
                                                                              jstring password);
JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeLoginCallback(JNIEnv* env,
                                                                                         jclass cls,
                                                                                         jint code);
JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeShareDialogComplete(JNIEnv* env,
                                                                                               jclass cls,
                                                                                               jint code);
JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeAchievementCallback(JNIEnv* env,
                                                                                               jclass cls);
JNIEXPORT void JNICALL Java_vn_quorvix_libs_facebook_FacebookManager_nativeScoreCallback(JNIEnv* env,
                                                                                         jclass cls);
JNIEXPORT void JNICALL Java_org_zentro_cpp_AppActivity_rewardWatchVideo(JNIEnv* env, jclass cls, jint flag);
JNIEXPORT void JNICALL Java_org_zentro_cpp_AppActivity_closeFullAdsAfterWatchVideo(JNIEnv* env, jclass cls,
                                                                                   jint flag);
}

// For a VM this process created: caches the host classes (while the creating thread's class
// loader sees them) and registers the callbacks with them, since an embedded VM has no
// loaded library in which to find them by name. False, with a log line, when a host class
// or native method is missing.
bool installJavaBridge(JNIEnv* env);
#endif

// Where the login dialog's answer goes, on the main thread: the application registers the
// account client here at launch (the bridge includes nothing of online/), tests a recorder.
// Without one, an answer is dropped with a log line.
using LoginMessageForwarder = std::function<void(int code, const char* userName, const char* password)>;
void setLoginMessageForwarder(LoginMessageForwarder forwarder);
// Main thread: hands a login answer to the registered forwarder.
void forwardLoginMessage(int code, const char* userName, const char* password);
