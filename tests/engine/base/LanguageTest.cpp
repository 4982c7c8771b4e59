/*
 * Checks which source decides the language code: an explicit override beats the stored "language"
 * setting, which beats VORNEL_LANG, which beats LANG, with "en" when none gives a language. Each
 * case sets up all four sources, using EnvScope for the environment and a TempDir for fresh
 * settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TempDir.h"
#include "engine/Application.h"
#include "engine/UserDefault.h"

namespace {

// Sets an environment variable, or removes it when value is null, and restores the earlier state
// on destruction, including the state of not being set.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : _name(name) {
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Not copied, so the name must outlive the object; the string literals used below do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(Language, CodeComesFromOverrideSettingEnvironmentOrLocale) {
    struct Case {
        const char* override;
        const char* setting;
        const char* vornelLang;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "vi_VN.UTF-8", "vi"},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "de", "de"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "vi", "en_US.UTF-8", "vi"},
        {nullptr, "vi", "fr", "en_US.UTF-8", "vi"},
        {"VI", "vi", "vi", "vi_VN", "VI"}, // kept as given: the game compares exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        testing_support::TempDir dir;
        EnvScope vornelLang("VORNEL_LANG", c.vornelLang);
        EnvScope lang("LANG", c.lang);
        if (c.setting) engine::UserDefault::getInstance()->setStringForKey("language", c.setting);
        engine::Application::setCurrentLanguageCode(c.override ? c.override : "");
        EXPECT_EQ(engine::Application::getCurrentLanguageCode(), c.expected);
        // The override is static state and would otherwise carry over into later tests.
        engine::Application::setCurrentLanguageCode("");
    }
}

} // namespace
