#pragma once
#include <string>

#include "board/Board.h"

namespace varnholm {

// Empties a cell: no path, title or hotkey; its kind stays, as it means nothing without a path.
void EmptyCell(Cell& cell);

// The icon cache file of the cell a button shows on `page`.
std::string IconCachePath(const std::string& iconsDir, ButtonRef button, int page);

// Deletes that file; a missing file is fine.
void DeleteIconCacheFile(const std::string& iconsDir, ButtonRef button, int page);

// Copies the six fields of the source cell over the destination, which is
// emptied first (its icon cache file goes too).
void CopyCell(Board& board, const std::string& iconsDir, ButtonRef source, ButtonRef destination, int sourcePage,
              int destinationPage);
// A copy that also empties the source and deletes its icon cache file.
// Nothing happens when source and destination are the same cell.
bool MoveCell(Board& board, const std::string& iconsDir, ButtonRef source, ButtonRef destination, int sourcePage,
              int destinationPage);

}  // namespace varnholm
