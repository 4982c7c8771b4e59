// The outgoing Java calls, over the engine's JNI utility (which converts the strings and
// releases every reference it makes). Built as no-ops where there is no JNI at all.
#include "platform/JavaHostCalls.h"

#ifdef VORNEL_HAS_JNI
#include "engine/JniHelper.h"
#endif

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/OutsideWorld.h"

namespace {

HostStandIn*& standInSlot() {
    static HostStandIn* standIn = nullptr;
    return standIn;
}

bool replaying() {
    return engine::OutsideWorld::instance().isReplaying();
}

#ifdef VORNEL_HAS_JNI
using engine::JniHelper;

template <class... Args>
void callVoid(const char* className, const char* method, const char* signature, const Args&... args) {
    // A replay sends nothing to the host: what it answered is in the recording.
    if (replaying()) return;
    JniHelper::callStaticVoidMethod(className, method, signature, args...);
}
#else
// Takes the same arguments as the JNI variant, so the callers below compile unchanged and their
// commands do nothing.
template <class... Args> void callVoid(const char*, const char*, const char*, const Args&...) {}
#endif

// In a JNI signature the argument types stand inside the parentheses and the return type after
// them, V for none. The method lookup fails if the text differs from the Java declaration.
constexpr const char* kNoArguments = "()V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";

} // namespace

void setHostStandIn(HostStandIn* standIn) {
    standInSlot() = standIn;
}

void jniShowLoginDialog() {
    if (HostStandIn* standIn = standInSlot(); standIn && !replaying()) return standIn->showLoginDialog();
    callVoid(JavaHostClasses::ZentroButton, "loginButton", kNoArguments);
}

void jniCallRateButton() {
    callVoid(JavaHostClasses::ZentroButton, "rateButton", kNoArguments);
}

void jniCallDownloadButton() {
    callVoid(JavaHostClasses::ZentroButton, "downloadButton", kNoArguments);
}

void jniCallPromoteClick(const char* link) {
    callVoid(JavaHostClasses::ZentroButton, "promoteClick", kOneString, link);
}

void jniShowFanpage(const char* pageId) {
    callVoid(JavaHostClasses::FacebookManager, "showFanpage", kOneString, pageId);
}

void jniShowShareDialog(const char* link, const char* title, const char* caption, const char* description,
                        const char* picture) {
    // The strings must follow the order of the Java parameters. All five have the same type, so
    // the lookup would not notice a swapped pair.
    callVoid(JavaHostClasses::FacebookManager, "showShareDialog",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             link, title, caption, description, picture);
}

void jniCallAchiementButton() {
    callVoid(JavaHostClasses::GooglePlayManager, "showAchiement", kNoArguments);
}

void jniCallUnlockAchiement(const char* id) {
    callVoid(JavaHostClasses::GooglePlayManager, "unlockAchiement", kOneString, id);
}

void jniCallIncreamentAchiement(const char* id) {
    callVoid(JavaHostClasses::GooglePlayManager, "incrementalAchiement", kOneString, id);
}

void jniCallLeatherBoardButton() {
    callVoid(JavaHostClasses::GooglePlayManager, "showLeatherBoard", kNoArguments);
}

void jniCallSubmitScore(int score) {
    // A C variadic call must be handed exactly a jlong for "J".
    callVoid(JavaHostClasses::GooglePlayManager, "submitScore", "(J)V", static_cast<std::int64_t>(score));
}

void jniCallResetAdsNetwork(const char* name, const char* value) {
    callVoid(JavaHostClasses::MyAdsManager, "resetAdsNetworkId", "(Ljava/lang/String;Ljava/lang/String;)V",
             name, value);
}

void jniShowVideoAds() {
    if (HostStandIn* standIn = standInSlot(); standIn && !replaying()) return standIn->showVideoAds();
    callVoid(JavaHostClasses::AppActivity, "showVideoAds", kNoArguments);
}

int jniGetVideoCampainTavrel() {
    const std::string answer = engine::OutsideWorld::instance().ask(
        "getVideoCampainTavrel",
        [] {
            // Unlike the commands, this needs no replay check, since a replay takes the recorded
            // answer instead of asking a host.
            if (HostStandIn* standIn = standInSlot()) return std::to_string(standIn->videoCampaign());
#ifdef VORNEL_HAS_JNI
            // The leading 0 is the result when the Java call cannot be made.
            return std::to_string(JniHelper::callStaticIntMethod(0, JavaHostClasses::AppActivity,
                                                                 "getVideoCampainTavrel", "()I"));
#else
            return std::string("0");
#endif
        },
        "0");
    // Answers travel as text: campaign 3 becomes "3" and is parsed back to 3 here.
    return std::atoi(answer.c_str());
}

bool jniIsVideoAdsExist() {
    const std::string answer = engine::OutsideWorld::instance().ask(
        "isVideoExist",
        [] {
            if (HostStandIn* standIn = standInSlot())
                return std::string(standIn->isVideoAdsExist() ? "1" : "0");
#ifdef VORNEL_HAS_JNI
            return std::string(
                JniHelper::callStaticBooleanMethod(false, JavaHostClasses::AppActivity, "isVideoExist", "()Z")
                    ? "1"
                    : "0");
#else
            return std::string("0");
#endif
        },
        "0");
    return answer == "1";
}
