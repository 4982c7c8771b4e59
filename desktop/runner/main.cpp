// The desktop runner: parses the command line, puts the desktop stand-ins of the host's SDKs
// in place, starts the Java host when there is one, and then starts the game the way the
// Android host does: the native start-up hook, the context attributes, the launch.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DesktopControls.h"
#include "DesktopHostScreens.h"
#include "DesktopLauncher.h"
#include "DesktopOptions.h"
#include "DesktopVideoCard.h"
#include "GameStart.h"
#include "app/GameApplication.h"
#include "demos/DemoApplication.h"
#include "engine/Log.h"
#include "gallery/Gallery.h"
#include "services/DesktopJavaHost.h"
#include "services/DesktopServices.h"
#include "services/SimulatedServices.h"

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    std::string error;
    if (!desktop::DesktopOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "vornel: %s\n%s", error.c_str(), desktop::DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::DesktopOptions::usage(), stdout);
        std::fputs(desktop::DesktopControls::help(), stdout);
        return 0;
    }
    if (!options.gallerySizes.empty()) {
        std::vector<std::string> sizes;
        for (const engine::Size& size : options.gallerySizes)
            sizes.push_back(std::to_string(static_cast<int>(size.width)) + "x" +
                            std::to_string(static_cast<int>(size.height)));
        return desktop::Gallery::runSizes("/proc/self/exe", options.galleryDir, sizes);
    }
    // The gallery draws a newcomer's game: a store of its own, thrown away afterwards.
    const desktop::GalleryStore galleryStore(options);
    desktop::DesktopLauncher launcher(options);
    if (!launcher.prepare()) return 1;
    if (options.demo) {
        desktop::DemoApplication demo(options.demoName);
        return launcher.run(demo);
    }

    DesktopServices services;
    // Answers on game time where the rest of the outside world is simulated too.
    if (launcher.usesSimulatedServices()) services.social.answerOnGameTime(SimulatedServices::kSocialFrames);
    const desktop::DesktopHostScreens hostScreens;
    // After prepare(): the host is told the writable folder chosen there. The gallery's screens
    // need nothing of it, and a replay asks it nothing.
    const bool javaHost = launcher.wantsJavaHost() && DesktopJavaHost::start();
    if (launcher.wantsJavaHost() && !javaHost)
        engine::debugLog("vornel: no Java host; the game runs without one");
    // The host's simulated video shows in a window; off screen nobody looks.
    std::optional<desktop::DesktopVideoCard> videoCard;
    if (javaHost && !launcher.isOffscreen()) videoCard.emplace();

    GameApplication* app = desktop::startGameApplication();
    if (!app) return 1;
    const int status = options.galleryDir.empty() ? launcher.run(*app)
                                                  : desktop::Gallery::run(launcher, *app, options.galleryDir);
    // Join the worker threads before static destruction begins.
    desktop::endGame();
    return status;
}
