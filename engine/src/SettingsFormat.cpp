// Settings text through tinyxml2. Entries without a key are skipped; a repeated key keeps its
// last value.
#include "SettingsFormat.h"

#include <tinyxml2.h>

#include <cstring>

namespace engine::settings {

namespace {

constexpr const char* kRootName = "userDefaultRoot";

} // namespace

bool parse(const char* data, std::size_t size, Values& values, std::string& error) {
    values.clear();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        error = document.ErrorStr() ? document.ErrorStr() : "malformed XML";
        return false;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), kRootName) != 0) {
        error = "unexpected root element";
        return false;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement("entry"); entry;
         entry = entry->NextSiblingElement("entry")) {
        const char* key = entry->Attribute("key");
        if (!key) continue;
        const char* text = entry->GetText();
        values[key] = text ? text : "";
    }
    return true;
}

std::string write(const Values& values) {
    tinyxml2::XMLPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.OpenElement(kRootName);
    for (const auto& [key, value] : values) {
        printer.OpenElement("entry");
        printer.PushAttribute("key", key.c_str());
        printer.PushText(value.c_str());
        printer.CloseElement();
    }
    printer.CloseElement();
    return std::string(printer.CStr(),
                       static_cast<std::size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

} // namespace engine::settings
