// Reads arbitrary bytes as shortcuts.xml. Besides not crashing, what the
// launcher writes after reading must pass a strict XML parser and read back
// to the very same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "StrictXml.h"
#include "settings/SettingsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnholm;
    Board board;
    ResetToDefaults(board);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!BoardFile::ApplyDocument(input, board).result.ok) return 0;

    const std::string written = BoardFile::Document(board);
    if (!varnholm::testing::StrictlyWellFormed(written)) std::abort();
    Board again;
    ResetToDefaults(again);
    if (!BoardFile::ApplyDocument(written, again).result.ok) std::abort();
    if (BoardFile::Document(again) != written) std::abort();
    return 0;
}
