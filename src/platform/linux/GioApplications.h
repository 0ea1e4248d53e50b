#pragma once
// The desktop's installed applications through GIO: the .desktop files of
// $XDG_DATA_HOME and $XDG_DATA_DIRS that the menus show (NoDisplay, Hidden,
// OnlyShowIn / NotShowIn and TryExec honoured by GIO itself).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ports.h"

namespace varnholm {

class GioApplications : public ApplicationsPort {
public:
    std::vector<InstalledApp> InstalledApplications() override;
};

// The desktop's defaults (its MIME handlers), the user's GNOME favourites and
// XDG folders, for a first start's page 1.
class GioStarter : public StarterPort {
public:
    std::vector<StarterItem> EverydayItems() override;
};

// The applications as `varnholm --list-applications` prints them: a line each,
// the fields (name, other name, .desktop file, program, icon) tab-separated, a
// tab, line break or backslash within a field written \t, \n, \\.
std::string ApplicationLines(const std::vector<InstalledApp>& apps);
// Lines of another count of fields are left out.
std::vector<InstalledApp> ParseApplicationLines(std::string_view text);

// GIO's list, read by the launcher's own program in a process of its own
// (`PROGRAM --list-applications`): GIO, the thousands of desktop files it
// parses and what it keeps of them (its caches, its slices, the reading
// thread's heap) stay out of the launcher, which holds only the list. Nothing
// when the program cannot be run or does not end well.
class ListedApplications : public ApplicationsPort {
public:
    explicit ListedApplications(std::string program) : program_(std::move(program)) {}
    std::vector<InstalledApp> InstalledApplications() override;

private:
    std::string program_;
};

// The applications folders that, when they change, call for a new list.
std::vector<std::string> ApplicationFolders();

}  // namespace varnholm
