#pragma once
// The desktop's installed applications through GIO: the .desktop files of
// $XDG_DATA_HOME and $XDG_DATA_DIRS that the menus show (NoDisplay, Hidden,
// OnlyShowIn / NotShowIn and TryExec honoured by GIO itself).
#include <string>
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

// The applications folders that, when they change, call for a new list.
std::vector<std::string> ApplicationFolders();

}  // namespace varnholm
