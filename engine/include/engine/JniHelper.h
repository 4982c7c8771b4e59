// The JNI utility: the process's Java VM (from JNI_OnLoad or embedded), static-method calls
// on attached threads, cached class references and string conversion.
#pragma once

#ifdef VORNEL_HAS_JNI

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr; // a local reference: the caller deletes it once
    jmethodID methodID = nullptr;
};

// Where the JVM's own diagnostics (-Xcheck:jni warnings among them) go, when set.
using JvmPrintHook = jint (*)(FILE* stream, const char* format, va_list args);

struct JavaVmConfig {
    std::string classPath;            // "-Djava.class.path=" is added from it when not empty
    std::vector<std::string> options; // further options as the java launcher takes them
    JvmPrintHook printHook = nullptr;
    std::string jvmLibrary; // empty: $VORNEL_JVM_LIBRARY, else the JDK found at build time
};

class JniHelper {
public:
    // The VM handed to JNI_OnLoad, or null to forget it. Lookups fail while there is none.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // Starts a VM inside this process; the calling thread stays attached to it. libjvm is
    // loaded at run time, so nothing links against it and a missing JDK only fails here.
    // Only one VM per process: a second call reuses the running one.
    static bool createJavaVM(const JavaVmConfig& config);

    // The calling thread's environment, attaching the thread when it is not attached yet.
    // Threads attached here are detached when they end. Null without a VM.
    static JNIEnv* getEnv();

    // Keeps a global reference to the class (dotted or slashed name) for the rest of the
    // process. Do this where the application's class loader is current (JNI_OnLoad, the
    // thread that created the VM): FindClass from a thread attached later may only see
    // the system classes.
    static bool cacheClass(JNIEnv* env, const char* className);
    // A new local reference to the class, from the cache or found (and cached) now.
    static jclass getClass(JNIEnv* env, const char* className);

    // Looks a static method up; on success `info.classID` is a new local reference.
    // Failures leave no pending exception (it is logged and cleared).
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // A Java string from our UTF-8, through UTF-16 so that no byte sequence can upset the
    // JVM (ill-formed input arrives as U+FFFD). Null stays null. A local reference.
    static jstring newString(JNIEnv* env, const char* utf8);
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // Proper UTF-8 from a Java string (lone surrogates as U+FFFD); null gives "".
    static std::string toUtf8(JNIEnv* env, jstring string);

    // Logs and clears a pending exception; returns whether there was one.
    static bool clearPendingException(JNIEnv* env, const char* context);

    // Calls a static method with C strings, std::strings and numbers as arguments; every
    // local reference made for the call is deleted once. False when nothing was called
    // or the method threw.
    template <class... Args>
    static bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     const Args&... args);
    template <class... Args>
    static jint callStaticIntMethod(jint fallback, const char* className, const char* methodName,
                                    const char* signature, const Args&... args);
    template <class... Args>
    static bool callStaticBooleanMethod(bool fallback, const char* className, const char* methodName,
                                        const char* signature, const Args&... args);

private:
    class LocalRefs {
    public:
        explicit LocalRefs(JNIEnv* env) : _env(env) {}
        ~LocalRefs() {
            for (jobject ref : _refs) _env->DeleteLocalRef(ref);
        }
        LocalRefs(const LocalRefs&) = delete;
        LocalRefs& operator=(const LocalRefs&) = delete;
        void add(jobject ref) {
            if (ref) _refs.push_back(ref);
        }
        bool failed = false; // a conversion threw; nothing may be called

    private:
        JNIEnv* _env;
        std::vector<jobject> _refs;
    };

    // Strings become Java strings owned by `refs` (a null C string stays null).
    static jstring argument(JNIEnv* env, LocalRefs& refs, const char* text);
    static jstring argument(JNIEnv* env, LocalRefs& refs, char* text) {
        return argument(env, refs, static_cast<const char*>(text));
    }
    static jstring argument(JNIEnv* env, LocalRefs& refs, const std::string& text);
    template <class T>
    requires std::is_arithmetic_v<T>
    static T argument(JNIEnv*, LocalRefs&, T value) { return value; }
    static jstring keep(LocalRefs& refs, jstring converted);

    template <class Call, class... Args>
    static bool invoke(const char* className, const char* methodName, const char* signature, Call&& call,
                       const Args&... args);
};

template <class Call, class... Args>
bool JniHelper::invoke(const char* className, const char* methodName, const char* signature, Call&& call,
                       const Args&... args) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, signature)) return false;
    LocalRefs refs(info.env);
    refs.add(info.classID);
    // A conversion that fails marks `refs`; the later ones then make no JNI call, and
    // nothing is called.
    auto run = [&](auto... converted) {
        if (refs.failed) return false;
        call(info, converted...);
        return !clearPendingException(info.env, methodName);
    };
    return run(argument(info.env, refs, args)...);
}

template <class... Args>
bool JniHelper::callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     const Args&... args) {
    return invoke(
        className, methodName, signature,
        [](JniMethodInfo& info, auto... converted) {
            info.env->CallStaticVoidMethod(info.classID, info.methodID, converted...);
        },
        args...);
}

template <class... Args>
jint JniHelper::callStaticIntMethod(jint fallback, const char* className, const char* methodName,
                                    const char* signature, const Args&... args) {
    jint result = fallback;
    const bool called = invoke(
        className, methodName, signature,
        [&result](JniMethodInfo& info, auto... converted) {
            result = info.env->CallStaticIntMethod(info.classID, info.methodID, converted...);
        },
        args...);
    return called ? result : fallback;
}

template <class... Args>
bool JniHelper::callStaticBooleanMethod(bool fallback, const char* className, const char* methodName,
                                        const char* signature, const Args&... args) {
    jboolean result = fallback ? JNI_TRUE : JNI_FALSE;
    const bool called = invoke(
        className, methodName, signature,
        [&result](JniMethodInfo& info, auto... converted) {
            result = info.env->CallStaticBooleanMethod(info.classID, info.methodID, converted...);
        },
        args...);
    return called ? result == JNI_TRUE : fallback;
}

} // namespace engine

#endif // VORNEL_HAS_JNI
