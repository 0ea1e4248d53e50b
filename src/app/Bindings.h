#pragma once
// Where no program may grab keys (a Wayland compositor such as sway), the
// compositor's own configuration binds the board's hotkeys: the call-up to
// `varnholm --toggle` and every hotkey cell to `varnholm --open ID`.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "platform/Ports.h"

namespace varnholm {

// The call-up first (toggle), then the cells in use that have a hotkey
// (open 1000, "F1 工具"), function row first.
std::vector<DesktopBinding> BoardBindings(const Board& board);

// The hotkey port as the core uses it: where the desktop carries the board's
// combinations itself (GNOME's custom shortcuts, the portal), nothing of ours
// is grabbed (the desktop takes every key first) and so no refusal is told.
class DesktopHeldHotkeys : public HotkeyPort {
public:
    explicit DesktopHeldHotkeys(HotkeyPort& own) : own_(own) {}
    void SetHeldByDesktop(bool held) { held_ = held; }
    HotkeyResult Register(std::int32_t id, HotkeyCode code) override {
        return held_ ? HotkeyResult::Registered : own_.Register(id, code);
    }
    void Unregister(std::int32_t id) override { own_.Unregister(id); }

private:
    HotkeyPort& own_;
    bool held_ = false;
};

// The config lines for sway, i3 or hyprland; a key without an xkb name is left out.
std::string BindingLines(const Board& board, std::string_view format, const std::string& program);

}  // namespace varnholm
