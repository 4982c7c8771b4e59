// The native side's calls into the Java host, one per static host method. Each looks its
// method up first; when that fails (no VM, a missing class) nothing is called: commands
// return, jniIsVideoAdsExist gives false and jniGetVideoCampainTavrel 0. The two questions are
// outside answers (OutsideWorld): a recording keeps them, and a replay calls no host at all.
// A stand-in (a simulated host on game time) may take the calls that are answered.
#pragma once

// The host's answered calls, for a stand-in to take instead of the Java host.
class HostStandIn {
public:
    virtual ~HostStandIn() = default;
    virtual bool isVideoAdsExist() = 0;
    virtual int videoCampaign() = 0;
    // The answers (reward, close) come back as the host's callbacks would, as outside events.
    virtual void showVideoAds() = 0;
    virtual void showLoginDialog() = 0;
};
// Null: the Java host again. The stand-in must outlive its installation.
void setHostStandIn(HostStandIn* standIn);

// The host classes, dotted as the JNI utility takes them.
struct JavaHostClasses {
    static constexpr const char* ZentroButton = "vn.quorvix.zentro.libs.ZentroButton";
    static constexpr const char* FacebookManager = "vn.quorvix.libs.facebook.FacebookManager";
    static constexpr const char* GooglePlayManager = "vn.quorvix.libs.googleplayservice.GooglePlayManager";
    static constexpr const char* MyAdsManager = "vn.quorvix.libs.startapp.MyAdsManager";
    static constexpr const char* AppActivity = "org.zentro.cpp.AppActivity";
};

void jniShowLoginDialog();
void jniCallRateButton();
void jniCallDownloadButton();
void jniCallPromoteClick(const char* link);
void jniShowFanpage(const char* pageId);
void jniShowShareDialog(const char* link, const char* title, const char* caption, const char* description,
                        const char* picture);
void jniCallAchiementButton();
void jniCallUnlockAchiement(const char* id);
void jniCallIncreamentAchiement(const char* id);
void jniCallLeatherBoardButton();
// The host takes a 64-bit long: the score is sign-extended (−5 stays −5).
void jniCallSubmitScore(int score);
// Values come from the server: any bytes are safe, ill-formed UTF-8 arrives as U+FFFD.
void jniCallResetAdsNetwork(const char* name, const char* value);
void jniShowVideoAds();
int jniGetVideoCampainTavrel();
bool jniIsVideoAdsExist();
