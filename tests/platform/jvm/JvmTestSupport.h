// Shared pieces of the JVM suite: the fixture that checks for JNI warnings and reads the
// host's journal, and small helpers that reach Java directly.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/JniHelper.h"
#include "engine/MainThreadQueue.h"
#include "platform/JavaCallbacks.h"

namespace jvmtest {

inline constexpr const char* kProbe = "vornel.probe.CallbackProbe";

// JNI warnings the VM has printed so far (counted by the main's print hook).
std::atomic<int>& jniWarnings();

// HostJournal.take(): every host call recorded since the last take.
std::vector<std::string> takeJournal();
void setHostProperty(const char* key, const char* value);
void clearHostProperty(const char* key);
std::string callProbeForString(const char* method);
bool isJavaThreadAttached(const std::string& name);

// Drains the main-thread queue until `done` or the timeout.
template <class Done>
bool drainUntil(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::MainThreadQueue::instance().drain();
    return done();
}

// Every JVM test: a clean journal and queue, login answers recorded, host settings
// restored, and a failure for any JNI warning printed while the test ran.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void setProperty(const char* key, const char* value) {
        setHostProperty(key, value);
        _properties.push_back(key);
    }

    struct Login {
        int code;
        std::string userName; // "<null>" for a null pointer
        std::string password;
        bool onMainThread;
    };
    std::vector<Login> logins;

private:
    int _warningsBefore = 0;
    std::vector<std::string> _properties;
};

} // namespace jvmtest
