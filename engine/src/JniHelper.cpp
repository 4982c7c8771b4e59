// The JNI utility: VM ownership, thread attachment, the class cache, strings and exceptions.
#ifdef VORNEL_HAS_JNI

#include "engine/JniHelper.h"

#include <dlfcn.h> // dlopen, dlsym: libjvm is loaded only by processes that embed a VM

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/JniStringConversion.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Connects native code to one process-wide JVM whose pointer sits in gVm, set by setJavaVM() or by
// createJavaVM(), which starts a VM or adopts a running one. getEnv() then gives the calling
// thread its JNIEnv, attaching the thread when needed; with no VM set it returns null and the
// lookups built on it fail. Classes pass through one mutex-guarded cache of global references,
// while callers receive local references of their own. Java exceptions are logged and cleared by
// clearPendingException() and reach callers as null, false or an empty string.
std::atomic<JavaVM*> gVm{nullptr};
std::atomic<int> gAttachCount{0};
std::mutex gCreateMutex;

std::mutex gClassMutex;
std::unordered_map<std::string, jclass>& classCache() {
    // Held by a pointer that is not deleted, so threads still running during static destruction
    // find the map intact.
    static auto* cache = new std::unordered_map<std::string, jclass>; // global refs, never released
    return *cache;
}

// Detaches, when the thread ends, a thread that getEnv() attached. Threads that the JVM
// started, or that created the VM, are left alone.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

std::string slashedName(const char* className) {
    std::string name = className;
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

// A local reference to the class, from the cache or found now (and then cached).
jclass findClass(JNIEnv* env, const char* className) {
    // The slashed form is both what FindClass expects and the cache key, so "a.b.C" and "a/b/C"
    // share one entry.
    const std::string name = slashedName(className);
    {
        std::lock_guard<std::mutex> lock(gClassMutex);
        auto it = classCache().find(name);
        // A cache hit makes a fresh local reference, so the caller owns the result in the same way
        // as after a miss and can delete it without harming the cached one.
        if (it != classCache().end()) return static_cast<jclass>(env->NewLocalRef(it->second));
    }
    // Done outside the lock: loading a class can run Java code, and if that came back here on the
    // same thread it would deadlock on the non-recursive mutex.
    jclass local = env->FindClass(name.c_str());
    if (JniHelper::clearPendingException(env, className) || !local) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    // Without a global reference the lookup still succeeds; the class just stays uncached and is
    // looked up again next time.
    if (global) {
        std::lock_guard<std::mutex> lock(gClassMutex);
        auto [it, inserted] = classCache().emplace(name, global);
        if (!inserted) env->DeleteGlobalRef(global); // another thread cached it first
    }
    return local;
}

template <class Function> Function loadSymbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// The first non-empty choice wins: the config, the environment variable, the path fixed at build
// time, then the bare name for the dynamic loader to search. An environment variable set to
// nothing counts as unset.
std::string jvmLibraryPath(const JavaVmConfig& config) {
    if (!config.jvmLibrary.empty()) return config.jvmLibrary;
    if (const char* fromEnv = std::getenv("VORNEL_JVM_LIBRARY"); fromEnv && *fromEnv) return fromEnv;
#ifdef VORNEL_JVM_LIBRARY
    return VORNEL_JVM_LIBRARY;
#else
    return "libjvm.so";
#endif
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return gVm.load();
}

// Holds gCreateMutex throughout, so two threads cannot both start a VM. If a VM is already known
// the call succeeds at once and ignores its config.
bool JniHelper::createJavaVM(const JavaVmConfig& config) {
    std::lock_guard<std::mutex> lock(gCreateMutex);
    if (gVm.load()) return true;

    const std::string library = jvmLibraryPath(config);
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        debugLog("JniHelper: cannot load the JVM (%s): %s", library.c_str(), dlerror());
        return false;
    }
    using CreatedVms = jint (*)(JavaVM**, jsize, jsize*);
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    auto getCreated = loadSymbol<CreatedVms>(handle, "JNI_GetCreatedJavaVMs");
    auto create = loadSymbol<CreateVm>(handle, "JNI_CreateJavaVM");
    if (!getCreated || !create) {
        debugLog("JniHelper: %s is not a JVM library", library.c_str());
        return false;
    }

    // A process can hold just one JVM, so one that is already running is adopted. Its options then
    // stay as they were, and getEnv() attaches the calling thread if necessary.
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (getCreated(&existing, 1, &count) == JNI_OK && count > 0) {
        gVm.store(existing);
        return getEnv() != nullptr;
    }

    std::vector<std::string> strings;
    if (!config.classPath.empty()) strings.push_back("-Djava.class.path=" + config.classPath);
    strings.insert(strings.end(), config.options.begin(), config.options.end());
    std::vector<JavaVMOption> options;
    options.reserve(strings.size() + 1);
    // JavaVMOption keeps raw pointers into these strings, so the list must be complete before this
    // loop: a later push_back could move the strings and leave the pointers dangling.
    for (std::string& option : strings) options.push_back(JavaVMOption{option.data(), nullptr});
    // A writable array because optionString is a plain char*; it has to outlive the create() call.
    char hookName[] = "vfprintf";
    if (config.printHook)
        options.push_back(JavaVMOption{hookName, reinterpret_cast<void*>(config.printHook)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK || !vm) {
        debugLog("JniHelper: JNI_CreateJavaVM failed (%d)", static_cast<int>(status));
        return false;
    }
    gVm.store(vm);
    return true;
}

// Cheap to call repeatedly: an attached thread returns at JNI_OK. The JNIEnv belongs to the
// calling thread and must not be handed to another.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        debugLog("JniHelper: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    char name[32];
    // The counter is shared by all threads, so names stay distinct: vornel-native-1, then
    // vornel-native-2.
    std::snprintf(name, sizeof name, "vornel-native-%d", ++gAttachCount);
    JavaVMAttachArgs attach{JNI_VERSION_1_6, name, nullptr};
#ifdef __ANDROID__
    const jint attached = vm->AttachCurrentThread(&env, &attach);
#else
    const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach);
#endif
    if (attached != JNI_OK || !env) {
        debugLog("JniHelper: AttachCurrentThread failed (%d)", static_cast<int>(attached));
        return nullptr;
    }
    // Set only after an attach made here. The JNI_OK return above skips it, so a thread attached
    // elsewhere is not detached by this code.
    tAttached.vm = vm;
    return env;
}

jclass JniHelper::getClass(JNIEnv* env, const char* className) {
    if (!env || !className) return nullptr;
    return findClass(env, className);
}

// Worth calling early from a thread that sees the application's classes: FindClass on a natively
// attached thread uses the system class loader, but a cached class is found from there too.
bool JniHelper::cacheClass(JNIEnv* env, const char* className) {
    jclass local = getClass(env, className);
    if (!local) return false;
    env->DeleteLocalRef(local);
    return true;
}

// Fills info only on success, and then the caller owns the local reference in info.classID. On
// failure that reference is released here and info is untouched.
bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (!env || !className || !methodName || !signature) return false;
    jclass cls = findClass(env, className);
    if (!cls) return false;
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (clearPendingException(env, methodName) || !method) {
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::newString(JNIEnv* env, const char* utf8) {
    if (!utf8) return nullptr;
    return newString(env, std::string(utf8));
}

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    // Goes through UTF-16 because NewStringUTF expects modified UTF-8, which differs for U+0000
    // and for characters above U+FFFF.
    const std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    jstring string =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearPendingException(env, "NewString")) return nullptr;
    return string;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring string) {
    if (!env || !string) return {};
    const jsize length = env->GetStringLength(string);
    // GetStringRegion copies into this buffer, so there are no pinned characters to release on any
    // path.
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearPendingException(env, "GetStringRegion")) return {};
    return utf16ToUtf8(units);
}

// Returns true when an exception was pending, which callers treat as failure of the call before
// it.
bool JniHelper::clearPendingException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the toString() lookup, since most JNI calls are not allowed while an
    // exception is pending.
    env->ExceptionClear();
    std::string text = "(no description)";
    if (thrown) {
        jclass thrownClass = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(thrownClass, "toString", "()Ljava/lang/String;");
        if (env->ExceptionCheck()) {
            // A second exception, thrown while describing the first, is dropped so that the thread
            // leaves here with none pending.
            env->ExceptionClear();
        } else if (toString) {
            auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (description) {
                text = toUtf8(env, description);
            }
            if (description) env->DeleteLocalRef(description);
        }
        env->DeleteLocalRef(thrownClass);
        env->DeleteLocalRef(thrown);
    }
    debugLog("JniHelper: exception in %s: %s", context ? context : "?", text.c_str());
    return true;
}

// A null text is passed on as a Java null and is not a failure. Once refs.failed is set, later
// arguments are not converted.
jstring JniHelper::argument(JNIEnv* env, LocalRefs& refs, const char* text) {
    if (refs.failed || !text) return nullptr;
    return keep(refs, newString(env, text));
}

jstring JniHelper::argument(JNIEnv* env, LocalRefs& refs, const std::string& text) {
    if (refs.failed) return nullptr;
    return keep(refs, newString(env, text));
}

// Records a failed conversion in refs.failed, so one check after all arguments is enough.
jstring JniHelper::keep(LocalRefs& refs, jstring converted) {
    if (!converted) refs.failed = true;
    refs.add(converted);
    return converted;
}

} // namespace engine

#endif // VORNEL_HAS_JNI
