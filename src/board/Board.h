#pragma once
// The board: twelve function-key cells, ten pages of 34 grid cells, page
// titles, the call-up hotkey, the options and the state of the current run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/CellKind.h"
#include "board/HotkeyCode.h"
#include "common/BuildSettings.h"

namespace varnholm {

inline constexpr int kFunctionKeyCount = 12;
inline constexpr int kPageCount = 10;
inline constexpr int kSlotsPerPage = 34;
inline constexpr int kGridCellCount = kPageCount * kSlotsPerPage;

// The two rows of buttons, numbered as the settings file's `type` numbers them.
enum CellGroup : int {
    kNoGroup = 0,  // no button (a ButtonRef not yet set)
    kFunctionRowGroup = 1,
    kGridGroup = 2,
};
inline constexpr std::int32_t kCallUpHotkeyId = 5000;

inline constexpr const char* kProgramTitle = "Ombrel Varnholm V" VARNHOLM_VERSION;

struct Cell {
    std::string path;
    CellKind kind;
    std::string title;
    HotkeyCode hotkey;  // none: both parts 0
    std::int32_t hotkeyId = 0;

    // Every "is this cell empty" decision looks at the path alone.
    bool InUse() const { return !path.empty(); }
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Options {
    std::int32_t autoSave = 1;
    std::int32_t autoStart = 1;
    bool closeMinimizing = true;
    bool addToContextMenu = true;
    bool dragDropMode = false;
    bool topmost = true;
    bool keepCentred = false;
    bool minimizeInTaskbar = true;
    friend bool operator==(const Options&, const Options&) = default;
};

// A button is known by its group and its index in the group; a grid button
// shows the cell of the current page at its slot.
struct ButtonRef {
    CellGroup cellGroup = kNoGroup;
    int cellIndex = 0;
    friend bool operator==(const ButtonRef&, const ButtonRef&) = default;
};


struct Board {
    std::array<Cell, kFunctionKeyCount> functionRow;
    std::array<Cell, kGridCellCount> grid;  // flat index 34 * (page - 1) + slot
    std::array<std::string, kPageCount> pageTitles;  // by page - 1
    HotkeyCode callUpHotkey = kDefaultCallUpHotkey;
    Options options;

    // The cell behind a button; a grid button shows the cell of `page`.
    Cell& CellOf(ButtonRef button, int page);
    const Cell& CellOf(ButtonRef button, int page) const;
    Cell& GridCell(int page, int slot) { return grid[FlatIndex(page, slot)]; }
    const Cell& GridCell(int page, int slot) const { return grid[FlatIndex(page, slot)]; }

    static constexpr int FlatIndex(int page, int slot) { return kSlotsPerPage * (page - 1) + slot; }

    // Every cell in the board's own order: the function row, then pages 1 to
    // 10; `visit(cell, button, page)`, where a function-row cell's page is 1.
    template <typename Visit>
    void ForEachCell(Visit&& visit) {
        for (int row = 0; row < kFunctionKeyCount; ++row) visit(functionRow[row], ButtonRef{kFunctionRowGroup, row}, 1);
        for (int page = 1; page <= kPageCount; ++page)
            for (int slot = 0; slot < kSlotsPerPage; ++slot) visit(GridCell(page, slot), ButtonRef{kGridGroup, slot}, page);
    }
    template <typename Visit>
    void ForEachCell(Visit&& visit) const {
        const_cast<Board&>(*this).ForEachCell([&](const Cell& cell, ButtonRef button, int page) {
            visit(cell, button, page);
        });
    }
};

// Puts every saved field back to its start-up value.
void ResetToDefaults(Board& board);

bool IsValidPage(int page);
bool IsValidSlot(int slot);
bool IsValidRow(int row);

// The key label of a grid slot ("Q".."/") and of a function-key row index ("F1".."F12").
std::string_view SlotLabel(int slot);
std::string FunctionKeyLabel(int row);
// The slot whose label is the given character, if any.
std::optional<int> SlotForCharacter(std::int32_t code);

// The id a cell's hotkey is registered under when it is set while `currentPage` is shown.
std::int32_t CellHotkeyId(CellGroup cellGroup, int currentPage, int cellIndex);

// The text of tab `pageIndex` (0..9): its digit, or "digit-title" when titled.
std::string TabLabel(int pageIndex, std::string_view title);
// The label a title edited in the window gives: "digit-title", also for an empty title.
std::string EditedTabLabel(int pageIndex, std::string_view title);

}  // namespace varnholm
