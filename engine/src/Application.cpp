// The application base and the current language code.
#include "engine/Application.h"

#include <cstdlib>
#include <mutex>

#include "engine/UserDefault.h"

namespace engine {

namespace {

// Tracks the current application object and chooses the language code. The newest Application
// constructed becomes the current one. The language comes from the first source that has one: the
// override set at run time, the stored setting, the two environment variables, then "en".
Application* gInstance = nullptr;

struct LanguageOverride {
    std::mutex mutex;
    bool set = false;
    std::string code;
};

LanguageOverride& languageOverride() {
    // A local static is built on the first call, and C++ makes that safe across threads.
    static LanguageOverride state;
    return state;
}

// "vi_VN.UTF-8" → "vi"; "C" and "POSIX" name no language.
std::string languageOfLocale(const char* locale) {
    if (!locale) return "";
    std::string text(locale);
    // With no separator find_first_of returns npos and the whole text is kept, so "vi" stays "vi".
    std::string code = text.substr(0, text.find_first_of("_.@"));
    if (code == "C" || code == "POSIX") return "";
    return code;
}

} // namespace

Application::Application() {
    gInstance = this;
}

Application::~Application() {
    // An older application that dies after a newer one was made must not clear the newer one's
    // pointer.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() {
    return gInstance;
}

std::string Application::getCurrentLanguageCode() {
    {
        // The inner block releases the lock before the slower lookups in the settings and the
        // environment.
        LanguageOverride& state = languageOverride();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.set) return state.code;
    }
    std::string stored = UserDefault::getInstance()->getStringForKey("language");
    if (!stored.empty()) return stored;
    if (const char* own = std::getenv("VORNEL_LANG"); own && *own) return own;
    std::string fromLocale = languageOfLocale(std::getenv("LANG"));
    if (!fromLocale.empty()) return fromLocale;
    return "en";
}

void Application::setCurrentLanguageCode(const std::string& code) {
    LanguageOverride& state = languageOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.set = !code.empty(); // "" goes back to the setting and the environment
    state.code = code;
}

} // namespace engine
