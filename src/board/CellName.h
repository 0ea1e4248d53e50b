#pragma once
// A cell named on the command line: "F5" (the function row), "3:Q" (page 3's
// Q; page 10 is "0:" or "10:", as its tab and digit key say), or a cell's
// hotkey id ("1000"), which stays with the cell when it is moved.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/Board.h"

namespace varnholm {

struct CellName {
    ButtonRef button;
    int page = 0;                // for a grid cell
    std::int32_t hotkeyId = 0;   // set when the cell is named by its hotkey id
};

std::optional<CellName> ParseCellName(std::string_view text);
// "F5", "3:Q", "0:Q" for page 10.
std::string CellNameText(ButtonRef button, int page);

}  // namespace varnholm
