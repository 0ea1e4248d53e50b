#pragma once
// What the running launcher holds beside the board it saves: the page shown,
// the cell a menu is open on, the clipboard of cut and copy, a drag under way.
// Never saved.
#include <optional>

#include "board/Board.h"

namespace varnholm {

struct RunState {
    int currentPage = 1;
    std::optional<ButtonRef> currentButton;
    std::optional<ButtonRef> clipboardSource;
    int clipboardPage = 0;
    Cell clipboardCell;  // the source as it was when cut or copied
    bool cutPending = false;      // the last of cut and copy sets its own and clears the other
    bool copyPending = false;
    std::optional<ButtonRef> dragSource;
    int dragSourcePage = 0;
    bool dragging = false;
    bool exiting = false;
    bool suppressAutoHide = false;
};

}  // namespace varnholm
