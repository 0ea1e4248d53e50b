/*
 * Deletes three fixed paths below the user's data folder; unlink's result is dropped, so a file
 * that is already gone costs nothing and the call can be repeated at will.
 */
#include "desktop/OldContextMenu.h"

#include <unistd.h>

#include "common/FileIo.h"

namespace varnholm {

void RemoveOldContextMenuEntries(const std::string& home, const std::string& xdgDataHome) {
    const std::string data = XdgBaseFolder(xdgDataHome, home, ".local/share");
    const std::string name = "添加到'Tarvesk'";
    for (const std::string& path : {JoinPath(data, "nautilus/scripts/" + name),
                                    JoinPath(data, "kio/servicemenus/" + name + ".desktop"),
                                    JoinPath(data, "kservices5/ServiceMenus/" + name + ".desktop")})
        unlink(path.c_str());
}

}  // namespace varnholm
