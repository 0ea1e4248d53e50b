/*
 * Sorts a target into a cell kind by what the disk holds, leaving the caller's fallback to cover
 * empty, missing and unreadable paths.
 */
#include "board/TargetKind.h"

#include <filesystem>

#include "board/Board.h"

namespace varnholm {

PathKind PathKindOnDisk(const std::string& path) {
    if (path.empty()) return PathKind::Missing;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before the error code, which may also be set for a missing path and would turn it
    // into Unknown.
    if (status.type() == std::filesystem::file_type::not_found) return PathKind::Missing;
    if (ec) return PathKind::Unknown;
    return std::filesystem::is_directory(status) ? PathKind::Folder : PathKind::Other;
}

CellKind TargetKindOf(const std::string& target, PathKind onDisk, CellKind::Value whenMissing) {
    if (target.empty()) return whenMissing;
    switch (onDisk) {
        case PathKind::Folder: return CellKind::Folder;
        case PathKind::Other: return CellKind::File;
        default: return whenMissing;
    }
}

}  // namespace varnholm
