#pragma once
// Registration and dispatch of the global hotkeys: the call-up hotkey under
// id 5000 and one id per cell that has a hotkey.
#include <cstdint>
#include <string>

#include "app/WindowControl.h"
#include "board/Board.h"

namespace varnholm {

// The platform's global hotkeys for the main window.
class HotkeyPort {
public:
    virtual ~HotkeyPort() = default;
    // `modifiers` in the registration convention (ToRegisterModifiers); false when refused.
    virtual bool Register(std::int32_t id, std::uint32_t modifiers, std::uint16_t virtualKeyCode) = 0;
    virtual void Unregister(std::int32_t id) = 0;
};

// Message boxes of the program: OK-only notices.
class MessagePort {
public:
    virtual ~MessagePort() = default;
    virtual void Tell(const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Ask(const std::string& text, const std::string& caption) = 0;
};

inline constexpr const char* kCallUpFailedAtStartup = "界面呼出热键注册失败！";
inline constexpr const char* kHotkeyTaken = "全局快捷键注册失败！可能已被其他程序占用！";
inline constexpr const char* kHotkeyRegistered = "全局快捷键注册成功！";

// Registers id 5000 whatever the hotkey holds, tells of a failure, and
// returns the caption the window takes.
std::string RegisterCallUpHotkeyAtStartup(const Board& board, HotkeyPort& hotkeys, MessagePort& messages);

// Nothing when any of the three is 0; a refusal is told with the hotkey's text.
void RegisterCellHotkey(std::uint16_t modifiers, std::uint16_t virtualKeyCode, std::int32_t hotkeyId,
                        HotkeyPort& hotkeys, MessagePort& messages);

void UnregisterCellHotkey(std::int32_t hotkeyId, HotkeyPort& hotkeys);

// The hotkey step of editing a cell: the cell behind `button` gets `code`
// under a new id, or keeps what it had.
void AssignCellHotkey(Board& board, ButtonRef button, HotkeyCode code, HotkeyPort& hotkeys, MessagePort& messages);

// After a cell was dragged onto `target`: the combination of the cell it
// replaced is released, and the moved hotkey is registered again under the
// id of its new place, so no two places share an id and no combination stays
// held with no cell behind it.
void RehomeMovedHotkey(Board& board, ButtonRef target, std::int32_t replacedId, HotkeyPort& hotkeys,
                       MessagePort& messages);

// The call-up dialog's OK. Returns the new caption, or "" when the caption stays.
std::string ApplyCallUpHotkey(Board& board, HotkeyCode code, HotkeyPort& hotkeys, MessagePort& messages);

// The first cell holding the id: the function-key row, then pages 1 to 10.
ShortcutEntry* FindHotkeyCell(Board& board, std::int32_t hotkeyId);

// A hotkey press: 5000 toggles the window, a cell id opens that cell.
// Returns false when no cell holds the id.
bool OnHotkey(std::int32_t hotkeyId, Board& board, MainWindowPort& window, TargetOpener& opener);

}  // namespace varnholm
