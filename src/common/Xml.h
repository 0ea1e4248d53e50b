#pragma once
// Small helpers over pugixml shared by the two settings files.
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIo.h"

namespace varnholm::xml {

// Parses a settings document. White space alone inside an element is a value
// and is kept; white space between elements (a hand-indented file) is not.
IoResult Parse(std::string_view text, const std::string& name, pugi::xml_document& doc);

// All text inside a node, as a DOM's text property gives it.
std::string Text(pugi::xml_node node);

// The element children of a node, in document order (comments and stray text skipped).
std::vector<pugi::xml_node> Elements(pugi::xml_node node);

// Appends <name>text</name>; an empty text gives an element without content.
pugi::xml_node AddLeaf(pugi::xml_node parent, const char* name, std::string_view text);

// The document as one line: no declaration, no indentation.
std::string Serialize(const pugi::xml_document& doc);

}  // namespace varnholm::xml
