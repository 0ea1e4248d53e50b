#include "app/Bindings.h"

#include "board/CellName.h"
#include "common/Text.h"

namespace varnholm {

std::vector<DesktopBinding> BoardBindings(const Board& board) {
    std::vector<DesktopBinding> bindings{{board.callUpHotkey, "--toggle", "呼出/隐藏 Ombrel"}};
    board.ForEachCell([&](const ShortcutEntry& cell, ButtonRef button, int page) {
        if (!cell.InUse() || cell.modifiers == 0 || cell.virtualKeyCode == 0 || cell.hotkeyId == 0) return;
        std::string title = cell.title;
        for (char& c : title)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';  // one line of a config file, whatever the title holds
        bindings.push_back({cell.hotkey(), "--open " + std::to_string(cell.hotkeyId), CellNameText(button, page) + " " + title});
    });
    return bindings;
}

namespace {

std::string Combination(HotkeyCode code, std::string_view format, const std::string& key) {
    const bool hyprland = format == "hyprland";
    std::string text;
    const auto add = [&](const char* i3Name, const char* hyprName) {
        if (!text.empty()) text += hyprland ? " " : "+";
        text += hyprland ? hyprName : i3Name;
    };
    if (code.modifiers & kModCtrl) add("Ctrl", "CTRL");
    if (code.modifiers & kModAlt) add("Mod1", "ALT");
    if (code.modifiers & kModShift) add("Shift", "SHIFT");
    return hyprland ? text + ", " + key : text + (text.empty() ? "" : "+") + key;
}

}  // namespace

std::string BindingLines(const Board& board, std::string_view format, const std::string& program,
                         const std::function<std::string(std::uint16_t)>& keyName) {
    std::string lines = "# Ombrel Varnholm: the call-up and the cell hotkeys (varnholm --print-bindings " +
                        std::string(format) + ")\n";
    for (const DesktopBinding& binding : BoardBindings(board)) {
        const std::string key = keyName(binding.combination.virtualKeyCode);
        if (key.empty()) {
            lines += "# " + binding.description + ": its key has no name here, left out\n";
            continue;
        }
        const std::string command = ShellWord(program) + " " + binding.arguments;
        lines += "# " + binding.description + "\n";
        if (format == "hyprland") lines += "bind = " + Combination(binding.combination, format, key) + ", exec, " + command + "\n";
        else lines += "bindsym " + Combination(binding.combination, format, key) + " exec " + command + "\n";
    }
    return lines;
}

}  // namespace varnholm
