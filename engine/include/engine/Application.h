// The application base a game derives from, and the current language code.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Called once the rendering context exists; returns false to stop.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Two letters: the setting "language" if stored, else $VORNEL_LANG, else the prefix of
    // $LANG ("vi_VN.UTF-8" gives "vi"), else "en". setCurrentLanguageCode overrides them all
    // (the code is kept exactly as given); setting "" removes the override.
    static std::string getCurrentLanguageCode();
    static void setCurrentLanguageCode(const std::string& code);
};

} // namespace engine
