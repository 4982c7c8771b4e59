// The desktop Java host's simulated video, shown in the game's window: while the host plays it, a
// card over the window says "video" with the seconds left, and "skip" when the host's settings
// make it a skipped one. The length and the outcome are the host's own settings
// ("vornel.video.seconds", "vornel.video.watched" in host.properties of the writable folder, read
// once, as the host reads them); the card goes when the close notification arrives. A view only,
// on the steady clock: it is a director's overlay (no input), changes nothing of the run and is
// installed only for a window run that has the Java host (never off screen or for a replay).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/HostVideoView.h"

namespace engine {
class Node;
} // namespace engine

namespace desktop {

class DesktopVideoCard : public HostVideoView {
public:
    // Seconds of a steady clock.
    using Clock = std::function<double()>;

    // What the host makes of its settings: a length of 3 s unless a number of seconds >= 0 is
    // given, watched to the end unless the setting is something other than "true" or "1".
    struct Settings {
        double seconds = 3.0;
        bool watched = true;
    };
    static Settings settingsOf(const std::map<std::string, std::string>& properties);

    // Installs itself for its lifetime; `clock` null is the steady clock. `settings` given: used
    // instead of the host's file.
    explicit DesktopVideoCard(Clock clock = nullptr, std::optional<Settings> settings = std::nullopt);
    ~DesktopVideoCard() override;
    DesktopVideoCard(const DesktopVideoCard&) = delete;
    DesktopVideoCard& operator=(const DesktopVideoCard&) = delete;

    // Shows the card, unless one is showing (the host plays one video at a time).
    void videoAsked() override;

    // The card while it shows ("dialog:host-video"), or null.
    engine::Node* card() const { return _card; }

private:
    void close();

    Clock _clock;
    std::optional<Settings> _settings;
    engine::Node* _card = nullptr;
};

} // namespace desktop
