#pragma once
// A strict XML 1.0 parser's verdict (libxml2, as xmllint uses it): what we
// write must pass it, not only our own reader.
#include <libxml/parser.h>

#include <string_view>

namespace varnholm::testing {

inline bool StrictlyWellFormed(std::string_view text) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = doc != nullptr;
    xmlFreeDoc(doc);
    return ok;
}

}  // namespace varnholm::testing
