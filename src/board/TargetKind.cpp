#include "board/TargetKind.h"

#include <filesystem>

#include "board/Board.h"

namespace varnholm {

std::string TargetKindOnDisk(const std::string& target, const char* whenMissing) {
    if (target.empty()) return whenMissing;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(target, ec);
    if (ec || !std::filesystem::exists(status)) return whenMissing;
    return std::filesystem::is_directory(status) ? kKindFolder : kKindFile;
}

}  // namespace varnholm
