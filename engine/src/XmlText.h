// Escaping for the XML files the engine writes by hand (plists, stored settings), such that
// tinyxml2, reading with entities on and whitespace preserved, gets back exactly the bytes
// written: it would otherwise drop a text of blanks alone and turn a carriage return into a
// line feed.
#pragma once

#include <string>

namespace engine::xml {

void appendText(std::string& out, const std::string& text);
// For a value between double quotes.
void appendAttribute(std::string& out, const std::string& value);

} // namespace engine::xml
