#pragma once
#include <ctime>
#include <string>

namespace varnholm {

// Moves a settings file that could not be read out of the way, so that the
// next save cannot overwrite it: "shortcuts.xml" becomes
// "shortcuts.xml.unreadable-20261214-0930" (with "-2", "-3"... if taken).
// Returns the new path, or "" when it could not be moved.
std::string SetAsideUnreadableFile(const std::string& path, std::time_t now);

}  // namespace varnholm
