// Reads arbitrary bytes as timeExecutes.xml; the written list must read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/CXML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnholm;
    TimeExecuteList list;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!CXML::ParseTimeExecutes(input, list).ok) return 0;

    TimeExecuteList again;
    if (!CXML::ParseTimeExecutes(CXML::TimeExecutesDocument(list), again).ok) std::abort();
    if (again != list) std::abort();
    return 0;
}
