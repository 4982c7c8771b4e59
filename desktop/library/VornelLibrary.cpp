// The game as the shared library a Java host loads (libvornel.so): JNI_OnLoad hands over the
// host's VM, the host's callbacks are found by their exported names, and the host's main
// thread owns the frame loop through the launcher's three natives: start, frame, stop.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/JniHelper.h"
#include "engine/Log.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "runner/DesktopHostScreens.h"
#include "runner/DesktopLauncher.h"
#include "runner/DesktopOptions.h"
#include "runner/DesktopVideoCard.h"
#include "runner/GameStart.h"
#include "scenes/ResultScene.h"
#include "services/DesktopServices.h"
#include "services/SimulatedServices.h"

namespace {

struct Session {
    std::unique_ptr<desktop::DesktopLauncher> launcher;
    std::unique_ptr<DesktopServices> services;
    std::unique_ptr<desktop::DesktopHostScreens> hostScreens;
    // In a window only: the host's simulated video, shown.
    std::unique_ptr<desktop::DesktopVideoCard> videoCard;
    bool running = false;
    // The scene of the last frame: a closed window ends the director, and its scene with it,
    // before the host asks to stop.
    const char* lastScene = "no scene";
};

Session& session() {
    static Session instance;
    return instance;
}

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> strings;
    const jsize count = array ? env->GetArrayLength(array) : 0;
    strings.reserve(static_cast<size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        auto* item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        strings.push_back(engine::JniHelper::toUtf8(env, item));
        env->DeleteLocalRef(item);
    }
    return strings;
}

// The host's settings and its record of game services live in the game's writable folder,
// which is known only once the launcher has prepared.
void tellHostWritablePath(JNIEnv* env) {
    jclass system = env->FindClass("java/lang/System");
    if (!system) {
        engine::JniHelper::clearPendingException(env, "FindClass java/lang/System");
        return;
    }
    jmethodID setProperty = env->GetStaticMethodID(
        system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    if (setProperty) {
        jstring key = engine::JniHelper::newString(env, "vornel.writable");
        jstring value =
            engine::JniHelper::newString(env, engine::FileUtils::getInstance()->getWritablePath());
        jobject previous = env->CallStaticObjectMethod(system, setProperty, key, value);
        if (previous) env->DeleteLocalRef(previous);
        env->DeleteLocalRef(key);
        env->DeleteLocalRef(value);
    }
    engine::JniHelper::clearPendingException(env, "System.setProperty");
    env->DeleteLocalRef(system);
}

const char* sceneName(engine::Scene* scene) {
    if (dynamic_cast<HomeScene*>(scene)) return "HomeScene";
    // Before GameSence: the tutorial is a game scene built without its run.
    if (dynamic_cast<HowToPlayScene*>(scene)) return "HowToPlayScene";
    if (dynamic_cast<GameSence*>(scene)) return "GameSence";
    if (dynamic_cast<ResultScene*>(scene)) return "ResultScene";
    if (dynamic_cast<LoadingScene*>(scene)) return "LoadingScene";
    return scene ? "another scene" : "no scene";
}

void noteScene(Session& s) {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        s.lastScene = sceneName(scene);
}

} // namespace

extern "C" {

// The runner's command line, without the program name. False, with a log line, when the
// options are wrong, no backend can draw, or the game does not launch; the process should
// then stop. Once per process: the application object lives until the process ends.
JNIEXPORT jboolean JNICALL Java_vornel_host_VornelLauncher_nativeStart(JNIEnv* env, jclass,
                                                                       jobjectArray args) {
    Session& s = session();
    if (s.launcher) {
        engine::debugLog("vornel: the game has already been started in this process");
        return JNI_FALSE;
    }
    std::vector<std::string> strings = toStrings(env, args);
    strings.insert(strings.begin(), "vornel");
    std::vector<char*> argv;
    argv.reserve(strings.size() + 1);
    for (std::string& arg : strings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    desktop::DesktopOptions options;
    std::string error;
    if (!desktop::DesktopOptions::parse(static_cast<int>(strings.size()), argv.data(), options, error)) {
        engine::debugLog("vornel: %s\n%s", error.c_str(), desktop::DesktopOptions::usage());
        return JNI_FALSE;
    }
    if (options.help || options.demo) {
        engine::debugLog("vornel: the library plays the game only; --help and --demo are the runner's");
        return JNI_FALSE;
    }
    s.launcher = std::make_unique<desktop::DesktopLauncher>(options);
    if (!s.launcher->prepare()) return JNI_FALSE;
    s.services = std::make_unique<DesktopServices>();
    if (s.launcher->usesSimulatedServices())
        s.services->social.answerOnGameTime(SimulatedServices::kSocialFrames);
    s.hostScreens = std::make_unique<desktop::DesktopHostScreens>();
    if (!s.launcher->isOffscreen() && s.launcher->wantsJavaHost())
        s.videoCard = std::make_unique<desktop::DesktopVideoCard>();
    tellHostWritablePath(env);
    GameApplication* app = desktop::startGameApplication();
    if (!app || !s.launcher->launch(*app)) {
        desktop::endGame();
        return JNI_FALSE;
    }
    s.running = true;
    noteScene(s);
    return JNI_TRUE;
}

// One turn of the frame loop; false once the run is over.
JNIEXPORT jboolean JNICALL Java_vornel_host_VornelLauncher_nativeFrame(JNIEnv*, jclass) {
    Session& s = session();
    if (!s.running) return JNI_FALSE;
    if (!s.launcher->frame()) s.running = false;
    noteScene(s);
    return s.running ? JNI_TRUE : JNI_FALSE;
}

// Ends the run (screenshot, recording, director) and stops the worker threads; the exit code
// the runner would give.
JNIEXPORT jint JNICALL Java_vornel_host_VornelLauncher_nativeStop(JNIEnv*, jclass) {
    Session& s = session();
    if (!s.launcher) return 1;
    noteScene(s);
    engine::debugLog("vornel: ending in %s", s.lastScene);
    s.running = false;
    const int status = s.launcher->finish();
    desktop::endGame();
    s.launcher.reset();
    s.videoCard.reset();
    s.hostScreens.reset();
    s.services.reset();
    return status;
}

} // extern "C"
