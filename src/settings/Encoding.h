#pragma once
// The settings files as people hand them over: UTF-8 with or without a byte
// order mark, UTF-16 either way round, or an older encoding named in the
// XML declaration (GBK and its kin, Big5, ISO-8859-1...). Everything is read
// as UTF-8; a document that is not valid in its encoding is unreadable.
#include <string>
#include <string_view>

#include "common/FileIo.h"

namespace varnholm {

struct DecodedDocument {
    IoResult result;
    std::string converted;  // the UTF-8 text when it had to be converted
    std::string_view text;  // the UTF-8 text to parse: `converted`, or a part of the input
    std::string encoding;   // what the document was read as, e.g. "UTF-8", "GB18030"
};

// `name` names the file in the reason of a failure.
DecodedDocument DecodeDocument(std::string_view bytes, const std::string& name);

// The byte offset of the first byte that is not valid UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view text);

}  // namespace varnholm
