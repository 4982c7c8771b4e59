// The language rule: the texts' choice by the language code.
#include "ui/Language.h"

const char* getTextMuliLanguage(const char* english, const char* vietnamese, const std::string& code) {
    return code == "vi" ? vietnamese : english;
}
