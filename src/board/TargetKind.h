#pragma once
// The kind a cell records for its target, from what the disk holds at the
// path: a folder is FOLDER, anything else that exists is FILE, and a target
// that names nothing on disk (an address, a command, a file gone) is
// `whenMissing`: SITE for a typed target, FILE for a path that was picked,
// dropped or read from an old layout.
#include <string>

#include "board/CellKind.h"

namespace varnholm {

// What the disk holds at a path; Unknown where it cannot be told (a folder we may not look into).
enum class PathKind { Missing, Folder, Other, Unknown };

// Asks the disk itself.
PathKind PathKindOnDisk(const std::string& path);

CellKind TargetKindOf(const std::string& target, PathKind onDisk, CellKind::Value whenMissing);
inline CellKind TargetKindOnDisk(const std::string& target, CellKind::Value whenMissing) {
    return TargetKindOf(target, PathKindOnDisk(target), whenMissing);
}

}  // namespace varnholm
