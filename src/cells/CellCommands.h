#pragma once
#include <string>

#include "board/Board.h"

namespace varnholm {

// Empties a cell: no path, title or hotkey; its kind stays, as it means nothing without a path.
void EmptyCell(ShortcutEntry& cell);

// The icon cache file of the cell a button shows on `page`.
std::string IconCachePath(const std::string& iconsDir, ButtonRef button, int page);

// Deletes that file; a missing file is fine.
void DeleteIconCacheFile(const std::string& iconsDir, ButtonRef button, int page);

}  // namespace varnholm
