/*
 * Turns a board into the key bindings a desktop can carry for it: first a list of combination,
 * request and description, then config text in i3 or hyprland syntax. BindingLines walks the list
 * BoardBindings returns, so both keep the same order and leave out the same cells.
 */
#include "app/Bindings.h"

#include "board/CellName.h"
#include "common/Text.h"

namespace varnholm {

std::vector<DesktopBinding> BoardBindings(const Board& board) {
    std::vector<DesktopBinding> bindings{{board.callUpHotkey, {Request::Kind::Toggle, {}, {}, {}}, "呼出/隐藏 Ombrel"}};
    board.ForEachCell([&](const Cell& cell, ButtonRef button, int page) {
        // A binding needs a modifier, a key and an id, as the id is all the request carries: a
        // cell with id 1000 becomes Open "1000".
        if (!cell.InUse() || cell.hotkey.modifiers == 0 || cell.hotkey.virtualKeyCode == 0 || cell.hotkeyId == 0) return;
        std::string title = cell.title;
        for (char& c : title)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';  // one line of a config file, whatever the title holds
        bindings.push_back({cell.hotkey, {Request::Kind::Open, std::to_string(cell.hotkeyId), {}, {}},
                            CellNameText(button, page) + " " + title});
    });
    return bindings;
}

namespace {

constexpr BindingSpelling kI3Spelling{"Ctrl", "Mod1", "Shift", "+", "+"};
constexpr BindingSpelling kHyprlandSpelling{"CTRL", "ALT", "SHIFT", " ", ", ", true};

}  // namespace

std::string BindingLines(const Board& board, std::string_view format, const std::string& program) {
    std::string lines = "# Ombrel Varnholm: the call-up and the cell hotkeys (varnholm --print-bindings " +
                        std::string(format) + ")\n";
    for (const DesktopBinding& binding : BoardBindings(board)) {
        const bool hyprland = format == "hyprland";
        // Any format other than hyprland gets the i3 spelling, sway included. The name is not
        // checked here; ParseCommandLine has already limited it.
        const std::string keys = BindingText(binding.combination, hyprland ? kHyprlandSpelling : kI3Spelling);
        if (keys.empty()) {
            lines += "# " + binding.description + ": its key has no name here, left out\n";
            continue;
        }
        const std::string command = ShellWord(program) + " " + RequestArguments(binding.request);
        lines += "# " + binding.description + "\n";
        if (hyprland) lines += "bind = " + keys + ", exec, " + command + "\n";
        else lines += "bindsym " + keys + " exec " + command + "\n";
    }
    return lines;
}

}  // namespace varnholm
