#pragma once
// Putting the main window aside for a launch and calling it up again. Which
// of minimise or hide is used follows the "show in taskbar" check box.
#include <string_view>

#include "platform/Ports.h"

namespace varnholm {

void ToggleMainWindow(WindowPort& window);
void HideForLaunch(WindowPort& window);
// Nothing for an empty text; otherwise the window goes aside and the text is opened.
void LaunchTarget(std::string_view target, WindowPort& window, TargetOpener& opener);

// True for a target that is a file path (absolute, or from Windows) naming
// nothing on this disk; addresses, commands and relative names are not judged.
bool NamesMissingFile(const std::string& target, FileSystemPort& disk);

}  // namespace varnholm
