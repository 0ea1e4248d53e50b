#include "cells/CellCommands.h"

#include <unistd.h>

#include "cells/IconFile.h"
#include "platform/FileIo.h"

namespace varnholm {

void EmptyCell(ShortcutEntry& cell) {
    cell.path.clear();
    cell.title.clear();
    cell.modifiers = 0;
    cell.virtualKeyCode = 0;
    cell.hotkeyId = 0;
}

std::string IconCachePath(const std::string& iconsDir, ButtonRef button, int page) {
    return JoinPath(iconsDir, IconCacheFileName(button.cellGroup, page, button.cellIndex));
}

void DeleteIconCacheFile(const std::string& iconsDir, ButtonRef button, int page) {
    unlink(IconCachePath(iconsDir, button, page).c_str());
}

}  // namespace varnholm
