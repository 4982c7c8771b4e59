// The simulated video's card: a dialog panel drawn as the director's overlay, its countdown
// refreshed as it is drawn.
#include "runner/DesktopVideoCard.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "platform/PlatformServices.h"
#include "platform/VideoNotifications.h"
#include "runner/HostProperties.h"
#include "ui/DialogKit.h"

namespace desktop {

namespace {

constexpr const char* kSecondsKey = "vornel.video.seconds";
constexpr const char* kWatchedKey = "vornel.video.watched";

// The card's layer: the panel with "video" and the seconds left, counted as it is drawn.
class VideoCardLayer : public engine::LayerColor {
public:
    static VideoCardLayer* create(DesktopVideoCard::Clock clock, double seconds, bool skipped) {
        // The constructor leaves the reference to this function: a failed init deletes the layer
        // by hand, and only a good one goes to the autorelease pool. Whoever wants it beyond that
        // must retain it, as videoAsked() does.
        auto* layer = new VideoCardLayer(std::move(clock), seconds);
        if (!layer->initWithColor(DialogKit::kBackdrop)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        layer->build(skipped);
        return layer;
    }

    // The overlay has no timer of its own, so the text is brought up to date just before each
    // drawing.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override {
        refresh();
        LayerColor::visit(renderer, parentToWorld);
    }

private:
    // _clock is declared before _ends and so is initialised first; _ends then reads the member,
    // because the parameter has been moved from. Swapping the two fields would call a clock not
    // yet constructed.
    VideoCardLayer(DesktopVideoCard::Clock clock, double seconds)
        : _clock(std::move(clock)), _ends(_clock() + seconds) {}

    void build(bool skipped) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        setContentSize(win);
        setPosition(engine::Vec2::ZERO);
        DialogKit::nameDialog(this, "host-video");
        engine::Sprite* panel = DialogKit::addPanel(this, "bg_switch.png", win);
        const engine::Size b = panel->getContentSize();
        // Alone, the countdown sits at the panel's centre; with the skip line it moves up 40 to
        // leave room for it.
        _countdown =
            DialogKit::addLabel(panel, "", DialogKit::kTitle, {0.5f, 0.5f},
                                {b.width / 2, b.height / 2 + (skipped ? 40 : 0)}, {b.width - 260, 80});
        _countdown->setName("countdown");
        if (skipped) {
            engine::Label* skip =
                DialogKit::addLabel(panel, "skip", {DialogKit::kTextFont, 40, DialogKit::kTitleColour},
                                    {0.5f, 0.5f}, {b.width / 2, b.height / 2 - 50}, {b.width - 260, 60});
            skip->setName("skip");
        }
        DialogKit::dropIn(panel, win, false);
        refresh();
    }

    void refresh() {
        // Rounded up, so 2.3 s left shows 3 and 0 appears only at the end. The 1e-9 absorbs
        // rounding in the subtraction: 2.0000000001 would otherwise show 3 instead of 2. Once the
        // time has passed, the count stays at 0 until the card is closed.
        const int left = std::max(0, static_cast<int>(std::ceil(_ends - _clock() - 1e-9)));
        // The label is set only when the whole second changes. _shown starts at -1, which no count
        // can equal, so the first call from build() fills the empty label.
        if (left == _shown) return;
        _shown = left;
        _countdown->setString("video " + std::to_string(left));
    }

    DesktopVideoCard::Clock _clock;
    double _ends;
    int _shown = -1;
    engine::Label* _countdown = nullptr;
};

} // namespace

DesktopVideoCard::Settings
DesktopVideoCard::settingsOf(const std::map<std::string, std::string>& properties) {
    Settings settings;
    if (const auto at = properties.find(kSecondsKey); at != properties.end()) {
        char* end = nullptr;
        const double seconds = std::strtod(at->second.c_str(), &end);
        // The whole text must be a number: "5" passes, while "5s" and an empty value are logged
        // and leave the 3 s default.
        const bool number = end != at->second.c_str() && *end == '\0';
        if (!number) engine::debugLog("video card: %s is not a number: %s", kSecondsKey, at->second.c_str());
        // strtod also accepts "inf" and "nan", and neither can give an end time; like a negative
        // number, they keep the default without a log line.
        if (number && seconds >= 0 && std::isfinite(seconds)) settings.seconds = seconds;
    }
    if (const auto at = properties.find(kWatchedKey); at != properties.end()) {
        std::string value = at->second;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char may hold.
        for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        settings.watched = value == "true" || value == "1";
    }
    return settings;
}

DesktopVideoCard::DesktopVideoCard(Clock clock, std::optional<Settings> settings)
    : _clock(std::move(clock)), _settings(settings) {
    if (!_clock)
        _clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    PlatformServices::setHostVideoView(this);
    engine::NotificationCenter::getInstance()->addObserver(this, EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO,
                                                           [this](engine::Ref*) { close(); });
}

DesktopVideoCard::~DesktopVideoCard() {
    // The observer's lambda holds this object's pointer, so it must be gone before the object is.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    PlatformServices::setHostVideoView(nullptr);
    close();
}

void DesktopVideoCard::videoAsked() {
    // A second request while the card shows neither restarts the countdown nor adds another
    // overlay.
    if (_card) return;
    if (!_settings) {
        // The host reads its file once, at its first setting: so does the card.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _settings = settingsOf(
            readProperties(files->getStringFromFile(files->getWritablePath() + "host.properties")));
    }
    _card = VideoCardLayer::create(_clock, _settings->seconds, !_settings->watched);
    if (!_card) return;
    // Kept by the card as well: the director lets go of its overlays when it ends.
    _card->retain();
    engine::Director::getInstance()->addOverlay(_card);
}

void DesktopVideoCard::close() {
    // Reached from the notification and from the destructor, so a call with no card showing must
    // do nothing.
    if (!_card) return;
    // The card's own reference is given up only after the removal, so the pointer passed here is
    // still valid.
    engine::Director::getInstance()->removeOverlay(_card);
    _card->release();
    _card = nullptr;
}

} // namespace desktop
