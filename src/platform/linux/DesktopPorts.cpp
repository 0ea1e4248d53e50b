/*
 * The session ports are thin layers over shared helpers: the autostart entry's path is worked out
 * once from the environment, and the query, creation and removal all use it.
 */
#include "platform/linux/DesktopPorts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "common/FileIo.h"
#include "desktop/Autostart.h"
#include "desktop/OldContextMenu.h"

namespace varnholm {

XdgAutostart::XdgAutostart()
    : entryPath_(AutostartEntryPath(EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME"))) {}

bool XdgAutostart::Exists() const { return QueryAutostartEntry(entryPath_); }

IoResult XdgAutostart::Create(const std::string& executablePath) {
    return CreateAutostartEntry(entryPath_, executablePath);
}

IoResult XdgAutostart::Remove() {
    // An entry that is already gone counts as removed, so a second call succeeds too.
    if (unlink(entryPath_.c_str()) == 0 || errno == ENOENT) return IoResult::Ok();
    return IoResult::Fail("无法删除 " + entryPath_ + "：" + ErrnoReason(errno));
}

void FileManagerOldEntries::RemoveOldContextMenuEntries() {
    // Unqualified, the name would find this method itself, which takes no arguments.
    varnholm::RemoveOldContextMenuEntries(EnvironmentValue("HOME"), EnvironmentValue("XDG_DATA_HOME"));
}

std::tm SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace varnholm
