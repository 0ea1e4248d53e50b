#include "desktop/DataFolder.h"

#include "common/FileIo.h"
#include "common/Text.h"

namespace varnholm {

std::string ChooseDataFolder(std::string_view executablePath, bool executableFolderWritable,
                             std::string_view xdgConfigHome, std::string_view home) {
    if (executableFolderWritable) return FolderOf(executablePath);
    return JoinPath(XdgBaseFolder(xdgConfigHome, home, ".config"), "Varnholm");
}

bool IsSystemProgramFolder(std::string_view folder) {
    for (std::string_view system : {"/usr/bin", "/usr/local/bin", "/bin", "/usr/sbin", "/usr/local/sbin", "/usr/games"})
        if (folder == system) return true;
    return false;
}

}  // namespace varnholm
