#pragma once
// Where no program may grab keys (a Wayland compositor such as sway), the
// compositor's own configuration binds the board's hotkeys: the call-up to
// `varnholm --toggle` and every hotkey cell to `varnholm --open ID`.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"

namespace varnholm {

struct KeyBinding {
    HotkeyCode combination;
    std::string argument;     // "--toggle", "--open 1000"
    std::string description;  // "呼出/隐藏 Ombrel", "F1 工具"
};

// The call-up first, then the cells in use that have a hotkey, function row first.
std::vector<KeyBinding> BoardBindings(const Board& board);

// The config lines for sway, i3 or hyprland. `keyName` gives a key's xkb
// keysym name ("n", "grave", "F5"); a key without one is left out.
std::string BindingLines(const Board& board, std::string_view format, const std::string& program,
                         const std::function<std::string(std::uint16_t)>& keyName);

// A program path as a shell word.
std::string ShellWord(const std::string& text);

}  // namespace varnholm
