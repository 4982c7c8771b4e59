// What the player sees while the host plays a rewarded video. On a phone the host draws the
// video itself and nothing is installed here; the desktop installs a card that shows in the
// game's window what its simulated video does. A view only: nothing of a run depends on it.
#pragma once

class HostVideoView {
public:
    virtual ~HostVideoView() = default;
    // The host has been asked to play its video; its end comes as the close notification
    // (EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO).
    virtual void videoAsked() = 0;
};
