#pragma once
// The kind a cell records for its target, from what the disk holds at the
// path: a folder is FOLDER, anything else that exists is FILE, and a target
// that names nothing on disk (an address, a command, a file gone) is
// `whenMissing`: SITE for a typed target, FILE for a path that was picked,
// dropped or read from an old layout.
#include <string>

namespace varnholm {

std::string TargetKindOnDisk(const std::string& target, const char* whenMissing);

}  // namespace varnholm
