#pragma once
// Registration and dispatch of the global hotkeys: the call-up hotkey under
// id 5000 and one id per cell that has a hotkey.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "platform/Ports.h"

namespace varnholm {

// "Ombrel Varnholm V1.6——界面呼出热键: CTRL+~", or the "not set" form.
std::string MainCaption(std::string_view programTitle, HotkeyCode callUpHotkey);
std::string NoCallUpHotkeyCaption(std::string_view programTitle);

inline constexpr const char* kCallUpFailedAtStartup = "界面呼出热键注册失败！";
inline constexpr const char* kHotkeyTaken = "全局快捷键注册失败！可能已被其他程序占用！";
inline constexpr const char* kHotkeyRegistered = "全局快捷键注册成功！";
// A combination only half there is said, not dropped without a word.
inline constexpr const char* kHotkeyNeedsModifier = "热键需要同时按住 Ctrl、Alt 或 Shift，热键未更改。";
inline constexpr const char* kHotkeyNeedsKey = "热键除了 Ctrl、Alt、Shift 还需要一个键（如 A 或 F5），热键未更改。";
// What is missing from a combination, or null when nothing is (or nothing at all was given).
const char* MissingFromHotkey(HotkeyCode code);

// Registers id 5000 whatever the hotkey holds, tells of a failure, and
// returns the caption the window takes.
std::string RegisterCallUpHotkeyAtStartup(const Board& board, HotkeyPort& hotkeys, MessagePort& messages);

// Nothing when any of the three is 0; a refusal is told with the hotkey's text.
void RegisterCellHotkey(HotkeyCode code, std::int32_t hotkeyId, HotkeyPort& hotkeys, MessagePort& messages);
// The same without a word: false only when a usable combination was refused.
bool TryRegisterCellHotkey(HotkeyCode code, std::int32_t hotkeyId, HotkeyPort& hotkeys);
// "全局快捷键…注册失败！…" for one combination, or one summary for many.
std::string HotkeysRefusedText(const std::vector<HotkeyCode>& refused);


// Releases a combination no cell in use holds any more; copies share theirs.
void ReleaseIfUnused(const Board& board, std::int32_t hotkeyId, HotkeyPort& hotkeys);

// A cell left with no target holds no hotkey: its fields are cleared and its
// combination released unless a copy still carries it.
void DropHotkeyOfEmptyCell(Board& board, Cell& cell, HotkeyPort& hotkeys);

// The hotkey step of editing a cell: the cell behind `button` (on `page`) gets `code`
// under the id of its place (or a free one when another cell holds that), or
// keeps what it had, still working, when the combination is refused. An
// empty code releases the cell's hotkey; a code missing its key or its
// modifiers changes nothing.
void AssignCellHotkey(Board& board, ButtonRef button, int page, HotkeyCode code, HotkeyPort& hotkeys,
                      MessagePort& messages);

// After a cell was dragged onto `target` (on `page`): the combination of the cell it
// replaced is released, so no combination stays held with no cell behind it.
// The moved cell keeps its id, so its grab goes on opening it.
void RehomeMovedHotkey(Board& board, ButtonRef target, int page, std::int32_t replacedId, HotkeyPort& hotkeys,
                       MessagePort& messages);

// The call-up dialog's OK. Returns the new caption, or "" when the caption stays.
std::string ApplyCallUpHotkey(Board& board, HotkeyCode code, HotkeyPort& hotkeys, MessagePort& messages);

// An id for a cell of `cellGroup` set while `page` is shown that no cell
// holds: from the ids past the group's own places (x34..x99), 0 if all are taken.
std::int32_t FreeCellHotkeyId(Board& board, CellGroup cellGroup, int page);

// The first cell in use holding the id: the function-key row, then pages 1 to 10.
Cell* FindHotkeyCell(Board& board, std::int32_t hotkeyId);

}  // namespace varnholm
