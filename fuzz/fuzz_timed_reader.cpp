// Reads arbitrary bytes as timeExecutes.xml; what is written must pass a
// strict XML parser and read back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "StrictXml.h"
#include "settings/CXML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnholm;
    TimeExecuteList list;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!CXML::ParseTimeExecutes(input, list).ok) return 0;

    const std::string written = CXML::TimeExecutesDocument(list);
    if (!varnholm::testing::StrictlyWellFormed(written)) std::abort();
    TimeExecuteList again;
    if (!CXML::ParseTimeExecutes(written, again).ok) std::abort();
    if (CXML::TimeExecutesDocument(again) != written) std::abort();
    return 0;
}
