#pragma once
// Where a copy of the program keeps its files.
#include <string>
#include <string_view>

namespace varnholm {

// The folder of the executable when it is writable, else
// $XDG_CONFIG_HOME/Varnholm (default ~/.config/Varnholm).
std::string ChooseDataFolder(std::string_view executablePath, bool executableFolderWritable,
                             std::string_view xdgConfigHome, std::string_view home);

// /usr/bin and its kin: an installed program's folder, never a place for settings.
bool IsSystemProgramFolder(std::string_view folder);

}  // namespace varnholm
