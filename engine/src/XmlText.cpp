// Character references for what the reader would change; the rest goes as it is.
#include "XmlText.h"

namespace engine::xml {

namespace {

// The reader's idea of white space (isspace in the C locale).
constexpr const char* kBlanks = " \t\n\v\f\r";

void appendReference(std::string& out, char c) {
    out += "&#" + std::to_string(static_cast<int>(static_cast<unsigned char>(c))) + ";";
}

void appendMarkup(std::string& out, char c) {
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '\r':
        appendReference(out, c);
        break;
    default:
        out += c;
    }
}

} // namespace

void appendText(std::string& out, const std::string& text) {
    const bool allBlank = !text.empty() && text.find_first_not_of(kBlanks) == std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 && allBlank) {
            appendReference(out, text[i]);
        } else {
            appendMarkup(out, text[i]);
        }
    }
}

void appendAttribute(std::string& out, const std::string& value) {
    for (char c : value) {
        if (c == '"') {
            out += "&quot;";
        } else if (c == '\n' || c == '\t') {
            appendReference(out, c);
        } else {
            appendMarkup(out, c);
        }
    }
}

} // namespace engine::xml
