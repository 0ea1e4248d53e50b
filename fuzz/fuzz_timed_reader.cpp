// Reads arbitrary bytes as timeExecutes.xml; what is written must pass a
// strict XML parser and read back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "StrictXml.h"
#include "settings/SettingsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnholm;
    TimedRunList list;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!TimedRunsFile::Parse(input, list).ok) return 0;

    const std::string written = TimedRunsFile::Document(list);
    if (!varnholm::testing::StrictlyWellFormed(written)) std::abort();
    TimedRunList again;
    if (!TimedRunsFile::Parse(written, again).ok) std::abort();
    if (TimedRunsFile::Document(again) != written) std::abort();
    return 0;
}
