// The game-service and store actions of the menus, over the Java host. No state.
#pragma once

class ButtonPlatformSupport {
public:
    static void showStore();
    static void showItuneApp(const char* link);
    static void showAchiment();
    static void showLeatherBoard();
    static void submitScore(long score);
    // Sends the identifier of unlock entry `index`; entry 19 (and any index outside the
    // table) sends nothing.
    static void unlockAchiement(int index);
    // Kind 0 advances its three achievements, kind 1 its two, each by the host's own step;
    // any other kind does nothing. `step` is not used.
    static void increamentAchiement(int kind, int step);
};
