#include "platform/linux/ProgramFolders.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "common/Text.h"
#include "desktop/DataFolder.h"
#include "platform/linux/Environment.h"

namespace varnholm {

std::string ExecutablePath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

ProgramFolders ChooseProgramFolders() {
    ProgramFolders folders;
    folders.executablePath = ExecutablePath();
    folders.programFolder = FolderOf(folders.executablePath);
    // A copy installed in a system folder keeps its files per user, even for root.
    folders.programFolderWritable =
        access(folders.programFolder.c_str(), W_OK) == 0 && !IsSystemProgramFolder(folders.programFolder);
    folders.data = ChooseDataFolder(folders.executablePath, folders.programFolderWritable,
                                    EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME"));
    std::error_code ignored;  // a folder that cannot be made is told when its files are read
    std::filesystem::create_directories(folders.data, ignored);
    return folders;
}

}  // namespace varnholm
