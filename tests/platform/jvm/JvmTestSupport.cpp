// The JVM suite's main (one VM for the whole process) and its helpers.
#include "platform/jvm/JvmTestSupport.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "services/DesktopJavaHost.h"

namespace jvmtest {

using engine::JniHelper;

// Atomic because the VM may print from threads other than the one reading the count.
std::atomic<int>& jniWarnings() {
    static std::atomic<int> count{0};
    return count;
}

namespace {

// Sees what the VM prints, counts JNI warnings and passes the text on unchanged. Formatting uses
// up a va_list, so the scan works on a copy and `args` stays valid for the real print.
jint countingPrintHook(FILE* stream, const char* format, va_list args) {
    char text[2048];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    // Both parts must occur in the same print call: "WARNING in native method" counts, a plain
    // "WARNING" about something else does not. Text beyond 2047 characters is not scanned, though
    // it is still printed.
    if (std::strstr(text, "WARNING") && (std::strstr(text, "JNI") || std::strstr(text, "native method"))) {
        ++jniWarnings();
    }
    return std::vfprintf(stream, format, args);
}

// A static method returning an object, called directly: the helper has no such call.
jobject callStaticObject(JNIEnv* env, const char* className, const char* method, const char* signature, ...) {
    // A non-null result is a local reference that the caller must delete.
    engine::JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, className, method, signature)) return nullptr;
    va_list args;
    va_start(args, signature);
    jobject result = env->CallStaticObjectMethodV(info.classID, info.methodID, args);
    va_end(args);
    // Cleared here so that the caller's next JNI call does not run with an exception pending.
    JniHelper::clearPendingException(env, method);
    env->DeleteLocalRef(info.classID);
    return result;
}

} // namespace

std::vector<std::string> takeJournal() {
    JNIEnv* env = JniHelper::getEnv();
    std::vector<std::string> entries;
    auto array = static_cast<jobjectArray>(
        callStaticObject(env, "vornel.host.HostJournal", "take", "()[Ljava/lang/String;"));
    // A failed call therefore looks the same as an empty journal.
    if (!array) return entries;
    const jsize size = env->GetArrayLength(array);
    for (jsize i = 0; i < size; ++i) {
        auto entry = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        entries.push_back(JniHelper::toUtf8(env, entry));
        // Released on each pass, since otherwise a long journal would pile up one local reference
        // per entry until the thread returned to Java or detached.
        env->DeleteLocalRef(entry);
    }
    env->DeleteLocalRef(array);
    return entries;
}

void setHostProperty(const char* key, const char* value) {
    JNIEnv* env = JniHelper::getEnv();
    jstring k = JniHelper::newString(env, key);
    jstring v = JniHelper::newString(env, value);
    jobject previous = callStaticObject(env, "java.lang.System", "setProperty",
                                        "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", k, v);
    // System.setProperty returns the old value, or null if there was none; it is of no use here
    // but is still a reference to release.
    if (previous) env->DeleteLocalRef(previous);
    env->DeleteLocalRef(k);
    env->DeleteLocalRef(v);
}

void clearHostProperty(const char* key) {
    JNIEnv* env = JniHelper::getEnv();
    jstring k = JniHelper::newString(env, key);
    jobject previous = callStaticObject(env, "java.lang.System", "clearProperty",
                                        "(Ljava/lang/String;)Ljava/lang/String;", k);
    if (previous) env->DeleteLocalRef(previous);
    env->DeleteLocalRef(k);
}

std::string callProbeForString(const char* method) {
    // The environment belongs to the calling thread, so the probe method runs on that thread too.
    JNIEnv* env = JniHelper::getEnv();
    auto text = static_cast<jstring>(callStaticObject(env, kProbe, method, "()Ljava/lang/String;"));
    std::string result = JniHelper::toUtf8(env, text);
    if (text) env->DeleteLocalRef(text);
    return result;
}

bool isJavaThreadAttached(const std::string& name) {
    // The fallback is false, so a failed call also reads as "not attached".
    return JniHelper::callStaticBooleanMethod(false, kProbe, "isThreadAttached", "(Ljava/lang/String;)Z",
                                              name);
}

void HostTest::SetUp() {
    // Leftovers of an earlier test are drained before this test's forwarder is installed, so they
    // cannot end up in `logins`. The warning count is read last and leaves out anything printed
    // during set-up.
    engine::MainThreadQueue::instance().drain();
    takeJournal();
    // The lambda holds `this`, so TearDown has to remove it before the fixture is destroyed. Null
    // pointers are stored as "<null>" to tell them from empty strings.
    setLoginMessageForwarder([this](int code, const char* userName, const char* password) {
        logins.push_back(Login{code, userName ? userName : "<null>", password ? password : "<null>",
                               engine::MainThreadQueue::isMainThread()});
    });
    _warningsBefore = jniWarnings().load();
}

void HostTest::TearDown() {
    for (const std::string& key : _properties) clearHostProperty(key.c_str());
    // Drained while the forwarder and the fixture still exist, so that late answers have somewhere
    // to go.
    engine::MainThreadQueue::instance().drain();
    engine::AutoreleasePool::current().clear(); // the boxed payloads, as the director would
    setLoginMessageForwarder(nullptr);
    EXPECT_EQ(jniWarnings().load(), _warningsBefore) << "the JVM printed JNI warnings during this test";
}

} // namespace jvmtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Must run on the thread that runs the tests, as they compare against it through
    // isMainThread().
    engine::MainThreadQueue::markMainThread();

    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's directory.
    const fs::path writable = fs::temp_directory_path() / ("vornel-jvm-" + std::to_string(::getpid()));
    fs::create_directories(writable);
    engine::FileUtils::getInstance()->setWritablePath(writable.string() + "/");

    DesktopJavaHostOptions options;
    options.jarPath = VORNEL_HOST_JAR;
    options.extraClassPath = {VORNEL_PROBE_JAR};
    // Checked JNI makes the VM print the warnings that the hook counts; the short delays keep the
    // simulated answers quick.
    options.jvmOptions = {"-Xcheck:jni", "-Dvornel.video.seconds=0.05", "-Dvornel.login.seconds=0",
                          "-Dvornel.share.seconds=0"};
    options.printHook = &jvmtest::countingPrintHook;
    // Started before any test, because every fixture's SetUp already calls Java.
    if (!DesktopJavaHost::start(options)) {
        std::fprintf(stderr, "test_platform_jvm: the Java host did not start\n");
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    fs::remove_all(writable);
    return status;
}
