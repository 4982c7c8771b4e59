// Settings text: read through tinyxml2, written by hand so that every key and value reads
// back exactly. Entries without a key are skipped; a repeated key keeps its last value.
#include "SettingsFormat.h"

#include <tinyxml2.h>

#include <cstring>

#include "XmlText.h"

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
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (values.empty()) return out + "<" + kRootName + "/>\n";
    out += std::string("<") + kRootName + ">\n";
    for (const auto& [key, value] : values) {
        out += "    <entry key=\"";
        xml::appendAttribute(out, key);
        out += "\">";
        xml::appendText(out, value);
        out += "</entry>\n";
    }
    return out + "</" + kRootName + ">\n";
}

} // namespace engine::settings
