#pragma once
// Small helpers over pugixml shared by the two settings files.
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "common/FileIo.h"

namespace varnholm::xml {

// Parses a settings document. White space alone inside an element is a value
// and is kept; white space between elements (a hand-indented file) is not.
IoResult Parse(std::string_view text, const std::string& name, pugi::xml_document& doc);

// All text inside a node, as a DOM's text property gives it.
std::string Text(pugi::xml_node node);

// The element children of a node, in document order (comments and stray text skipped).
std::vector<pugi::xml_node> Elements(pugi::xml_node node);

// Writes a settings document straight to text, element by element: one
// line, no declaration, no attributes. Text is escaped as a DOM writer
// escapes it (&amp; &lt; &gt;, other control characters as character
// references, carriage returns too so that they survive reading), and an
// empty text gives an element without content, <name/>.
class Writer {
public:
    explicit Writer(std::size_t expectedSize = 0) { out_.reserve(expectedSize); }
    void Open(std::string_view name);
    void Close(std::string_view name);
    void Leaf(std::string_view name, std::string_view text);
    void Leaf(std::string_view name, long long number);
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

}  // namespace varnholm::xml
