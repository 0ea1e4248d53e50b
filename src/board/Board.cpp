#include "board/Board.h"

#include "board/BoardKeys.h"

namespace varnholm {

Cell& Board::CellOf(ButtonRef button, int page) {
    if (button.cellGroup == kFunctionRowGroup) return functionRow.at(button.cellIndex);
    return grid.at(FlatIndex(page, button.cellIndex));
}

const Cell& Board::CellOf(ButtonRef button, int page) const {
    return const_cast<Board*>(this)->CellOf(button, page);
}

void ResetToDefaults(Board& board) { board = Board{}; }

bool IsValidPage(int page) { return page >= 1 && page <= kPageCount; }
bool IsValidSlot(int slot) { return slot >= 0 && slot < kSlotsPerPage; }
bool IsValidRow(int row) { return row >= 0 && row < kFunctionKeyCount; }

std::string_view SlotLabel(int slot) { return IsValidSlot(slot) ? kBoardKeys[slot].label : std::string_view{}; }

std::string FunctionKeyLabel(int row) {
    if (!IsValidRow(row)) return {};
    std::string label = "F";  // appended, not "F" + …: GCC 12 warns wrongly (-Wrestrict) on that form at -O3
    label += std::to_string(row + 1);
    return label;
}

std::optional<int> SlotForCharacter(std::int32_t code) {
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        if (static_cast<unsigned char>(kBoardKeys[slot].label[0]) == code) return slot;
    }
    return std::nullopt;
}

std::int32_t CellHotkeyId(CellGroup cellGroup, int currentPage, int cellIndex) {
    return 1000 * cellGroup + 100 * (currentPage - 1) + cellIndex;
}

std::string TabLabel(int pageIndex, std::string_view title) {
    // Index 9, the tenth page, wraps to digit 0.
    std::string digit = std::to_string((pageIndex + 1) % 10);
    if (title.empty()) return digit;
    return digit + "-" + std::string(title);
}

std::string EditedTabLabel(int pageIndex, std::string_view title) {
    return std::to_string((pageIndex + 1) % 10) + "-" + std::string(title);
}

}  // namespace varnholm
