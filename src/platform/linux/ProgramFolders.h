#pragma once
// Where this copy of the program is and where it keeps its files: beside
// itself when it may write there, else in the user's configuration folder.
#include <string>

namespace varnholm {

struct ProgramFolders {
    std::string executablePath;
    std::string programFolder;
    bool programFolderWritable = false;
    std::string data;  // made when missing
};

std::string ExecutablePath();
ProgramFolders ChooseProgramFolders();

}  // namespace varnholm
