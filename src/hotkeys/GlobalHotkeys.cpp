#include "hotkeys/GlobalHotkeys.h"


namespace varnholm {

std::string MainCaption(std::string_view programTitle, HotkeyCode callUpHotkey) {
    if (ModifierDisplayText(callUpHotkey).empty() &&
        callUpHotkey.virtualKeyCode == 0)
        return NoCallUpHotkeyCaption(programTitle);
    return std::string(programTitle) + "——界面呼出热键: " + HotkeyDisplayText(callUpHotkey);
}

std::string NoCallUpHotkeyCaption(std::string_view programTitle) {
    return std::string(programTitle) + "——未设置界面呼出热键";
}


std::string RegisterCallUpHotkeyAtStartup(const Board& board, HotkeyPort& hotkeys, MessagePort& messages) {
    const HotkeyCode code = board.callUpHotkey;
    if (hotkeys.Register(kCallUpHotkeyId, code) !=
        HotkeyResult::Registered)
        messages.Tell(kCallUpFailedAtStartup);
    return MainCaption(kProgramTitle, code);
}

bool TryRegisterCellHotkey(HotkeyCode code, std::int32_t hotkeyId, HotkeyPort& hotkeys) {
    if (code.modifiers == 0 || code.virtualKeyCode == 0 || hotkeyId == 0) return true;
    return hotkeys.Register(hotkeyId, code) == HotkeyResult::Registered;
}

void RegisterCellHotkey(HotkeyCode code, std::int32_t hotkeyId, HotkeyPort& hotkeys, MessagePort& messages) {
    if (!TryRegisterCellHotkey(code, hotkeyId, hotkeys)) messages.Tell(HotkeysRefusedText({code}));
}

std::string HotkeysRefusedText(const std::vector<HotkeyCode>& refused) {
    if (refused.size() == 1) return "全局快捷键" + HotkeyDisplayText(refused[0]) + "注册失败！可能已被其他程序占用！";
    std::string names;
    for (std::size_t i = 0; i < refused.size() && i < 5; ++i) names += (i ? "、" : "") + HotkeyDisplayText(refused[i]);
    return "全局快捷键" + names + (refused.size() > 5 ? "等" : "") + "共" + std::to_string(refused.size()) +
           "个热键注册失败！可能已被其他程序占用！";
}


void ReleaseIfUnused(const Board& board, std::int32_t hotkeyId, HotkeyPort& hotkeys) {
    // An empty cell opens nothing, so the id it may still name keeps no grab alive.
    if (hotkeyId != 0 && !FindHotkeyCell(const_cast<Board&>(board), hotkeyId)) hotkeys.Unregister(hotkeyId);
}

void DropHotkeyOfEmptyCell(Board& board, Cell& cell, HotkeyPort& hotkeys) {
    if (cell.InUse() || (cell.hotkeyId == 0 && cell.hotkey == HotkeyCode{})) return;
    const std::int32_t id = cell.hotkeyId;
    cell.hotkey = {};
    cell.hotkeyId = 0;
    ReleaseIfUnused(board, id, hotkeys);
}

void AssignCellHotkey(Board& board, ButtonRef button, int page, HotkeyCode code, HotkeyPort& hotkeys,
                      MessagePort& messages) {
    Cell& cell = board.CellOf(button, page);
    const std::int32_t old = cell.hotkeyId;
    if (code.virtualKeyCode == 0 && code.modifiers == 0) {
        // Removed in the dialog: released, not kept for the next start.
        cell.hotkey = {};
        cell.hotkeyId = 0;
        ReleaseIfUnused(board, old, hotkeys);
        return;
    }
    if (code == cell.hotkey) return;
    if (const char* missing = MissingFromHotkey(code)) {
        messages.Tell(missing);
        return;
    }
    const HotkeyCode oldCode = cell.hotkey;
    cell.hotkeyId = 0;  // while it changes, the cell holds no id; a copy keeps the old one
    std::int32_t id = CellHotkeyId(button.cellGroup, page, button.cellIndex);
    // Ids need not match places (copies, boards from elsewhere): never take one another cell
    // still holds, which is still registered with that cell's combination.
    if (FindHotkeyCell(board, id)) id = FreeCellHotkeyId(board, button.cellGroup, page);
    ReleaseIfUnused(board, old, hotkeys);
    if (hotkeys.Register(id, code) == HotkeyResult::Registered) {
        cell.hotkey = code;
        cell.hotkeyId = id;
        messages.Tell(kHotkeyRegistered);
    } else {
        // The old combination goes on working: a failed change takes nothing away.
        cell.hotkeyId = old;
        if (old != 0) hotkeys.Register(old, oldCode);
        messages.Tell(kHotkeyTaken);
    }
}

void RehomeMovedHotkey(Board& board, ButtonRef target, int page, std::int32_t replacedId, HotkeyPort& hotkeys,
                       MessagePort& messages) {
    const Cell& moved = board.CellOf(target, page);
    // A copy elsewhere may still carry the replaced cell's combination.
    if (replacedId != moved.hotkeyId) ReleaseIfUnused(board, replacedId, hotkeys);
    RegisterCellHotkey(moved.hotkey, moved.hotkeyId, hotkeys, messages);
}

const char* MissingFromHotkey(HotkeyCode code) {
    if (code.virtualKeyCode != 0 && code.modifiers == 0) return kHotkeyNeedsModifier;
    if (code.virtualKeyCode == 0 && code.modifiers != 0) return kHotkeyNeedsKey;
    return nullptr;
}

std::string ApplyCallUpHotkey(Board& board, HotkeyCode code, HotkeyPort& hotkeys, MessagePort& messages) {
    if (code == board.callUpHotkey) return {};
    if (const char* missing = MissingFromHotkey(code)) {
        messages.Tell(missing);
        return {};
    }
    if (code.virtualKeyCode == 0 || code.modifiers == 0) return {};
    hotkeys.Unregister(kCallUpHotkeyId);
    if (hotkeys.Register(kCallUpHotkeyId, code) ==
        HotkeyResult::Registered) {
        board.callUpHotkey = code;
        return MainCaption(kProgramTitle, code);
    }
    messages.Tell(kHotkeyTaken);
    // A refused change keeps the combination that worked until now, as a cell's does.
    const HotkeyCode old = board.callUpHotkey;
    if (hotkeys.Register(kCallUpHotkeyId, old) ==
        HotkeyResult::Registered)
        return MainCaption(kProgramTitle, old);
    return NoCallUpHotkeyCaption(kProgramTitle);
}

std::int32_t FreeCellHotkeyId(Board& board, CellGroup cellGroup, int page) {
    for (int index = kSlotsPerPage; index < 100; ++index) {
        const std::int32_t id = CellHotkeyId(cellGroup, page, index);
        if (!FindHotkeyCell(board, id)) return id;
    }
    return 0;
}

Cell* FindHotkeyCell(Board& board, std::int32_t hotkeyId) {
    if (hotkeyId == 0) return nullptr;
    // An empty cell holds no combination, so a record emptied by hand does not hide a copy behind it.
    for (Cell& cell : board.functionRow)
        if (cell.InUse() && cell.hotkeyId == hotkeyId) return &cell;
    for (Cell& cell : board.grid)
        if (cell.InUse() && cell.hotkeyId == hotkeyId) return &cell;
    return nullptr;
}

}  // namespace varnholm
