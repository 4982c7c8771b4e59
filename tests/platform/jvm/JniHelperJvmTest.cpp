// The JNI utility inside a running VM: failed lookups, Java exceptions, thread attachment.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/JavaHostCalls.h"
#include "platform/jvm/JvmTestSupport.h"

namespace {

using engine::JniHelper;
using jvmtest::kProbe;

using JniHelperJvm = jvmtest::HostTest;

// The three cases fail at different points: no such class, no such method, and a method known by
// that name but asked for with the wrong return type. JNI matches the whole signature, so "()J"
// finds nothing.
TEST_F(JniHelperJvm, FailedLookupsCallNothingAndLeaveNoExceptionPending) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    engine::LogCapture capture;
    for (const Case& c : {Case{"vn.quorvix.NoSuchClass", "anything", "()I"},
                          Case{JavaHostClasses::AppActivity, "noSuchMethod", "()I"},
                          Case{JavaHostClasses::AppActivity, "getVideoCampainTavrel", "()J"}}) {
        engine::JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.className, c.method, c.signature)) << c.method;
        // The 42 is the fallback, handed back unchanged when the lookup fails.
        EXPECT_EQ(JniHelper::callStaticIntMethod(42, c.className, c.method, c.signature), 42) << c.method;
        // Most JNI calls are not allowed while an exception is pending, so each failed lookup has
        // to clear its own before the next case runs.
        EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck()) << c.method;
    }
    EXPECT_TRUE(capture.contains("NoClassDefFoundError")) << "the cleared exception is logged";
    EXPECT_TRUE(capture.contains("NoSuchMethodError"));
    EXPECT_EQ(jniGetVideoCampainTavrel(), 1) << "the VM is still usable";
}

TEST_F(JniHelperJvm, ExceptionThrownByJavaIsClearedAndLogged) {
    engine::LogCapture capture;
    // False here means the Java method threw, not that it was missing.
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kProbe, "fail", "()V"));
    EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
    EXPECT_TRUE(capture.contains("java.lang.IllegalStateException: probe failure"));
    EXPECT_TRUE(jniIsVideoAdsExist());
}

TEST_F(JniHelperJvm, ThreadsAttachedForACallAreDetachedWhenTheyEnd) {
    std::string name;
    bool attachedWhileRunning = false;
    std::thread worker([&] {
        // The worker attaches nothing itself; its first call into Java has to do that.
        name = jvmtest::callProbeForString("currentThreadName");
        attachedWhileRunning = jvmtest::isJavaThreadAttached(name);
    });
    // Detaching belongs to the end of the thread, so the last check is settled only after the
    // join.
    worker.join();
    EXPECT_EQ(name.rfind("vornel-native-", 0), 0u) << name;
    EXPECT_TRUE(attachedWhileRunning);
    EXPECT_FALSE(jvmtest::isJavaThreadAttached(name)) << "still attached after its thread ended";
}

} // namespace
