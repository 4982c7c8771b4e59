// The language rule every screen follows when it picks a text. The application object's header
// offers it too (app/GameApplication.h includes this one), so callers above and below the
// application share one definition.
#pragma once

#include <string>

// `vietnamese` when `code` is exactly "vi", `english` otherwise. Returns one of its arguments.
const char* getTextMuliLanguage(const char* english, const char* vietnamese, const std::string& code);
