#pragma once
// Starting with the desktop session: the XDG autostart entry Varnholm.desktop.
#include <string>
#include <string_view>

#include "common/FileIo.h"

namespace varnholm {

std::string AutostartEntryPath(std::string_view xdgConfigHome, std::string_view home);

// The entry's text; Exec holds the quoted executable path.
std::string AutostartEntryText(std::string_view executablePath);

// True when an entry exists (whatever it names), as the old Run value was queried.
bool QueryAutostartEntry(const std::string& entryPath);
IoResult CreateAutostartEntry(const std::string& entryPath, std::string_view executablePath);

}  // namespace varnholm
