/*
 * Empties, copies and moves cells in the board while keeping the icon cache files in step. A move
 * is a copy followed by emptying the source, so the hotkey and its id end up in one cell only.
 * Cached icons are deleted, not carried along.
 */
#include "cells/CellCommands.h"

#include <unistd.h>

#include "cells/IconFile.h"
#include "common/FileIo.h"

namespace varnholm {

void EmptyCell(Cell& cell) {
    cell.path.clear();
    cell.title.clear();
    cell.hotkey = {};
    cell.hotkeyId = 0;
}

std::string IconCachePath(const std::string& iconsDir, ButtonRef button, int page) {
    return JoinPath(iconsDir, IconCacheFileName(button.cellGroup, page, button.cellIndex));
}

void DeleteIconCacheFile(const std::string& iconsDir, ButtonRef button, int page) {
    unlink(IconCachePath(iconsDir, button, page).c_str());
}

void CopyCell(Board& board, const std::string& iconsDir, ButtonRef source, ButtonRef destination, int sourcePage,
              int destinationPage) {
    // Taken by value before the destination is emptied, so copying a cell onto itself keeps its
    // contents.
    const Cell copy = board.CellOf(source, sourcePage);
    Cell& target = board.CellOf(destination, destinationPage);
    EmptyCell(target);
    DeleteIconCacheFile(iconsDir, destination, destinationPage);
    target = copy;
}

bool MoveCell(Board& board, const std::string& iconsDir, ButtonRef source, ButtonRef destination, int sourcePage,
              int destinationPage) {
    // Compares the cells themselves, not their names; going on would empty the cell just written.
    if (&board.CellOf(source, sourcePage) == &board.CellOf(destination, destinationPage)) return false;
    CopyCell(board, iconsDir, source, destination, sourcePage, destinationPage);
    EmptyCell(board.CellOf(source, sourcePage));
    DeleteIconCacheFile(iconsDir, source, sourcePage);
    return true;
}

}  // namespace varnholm
