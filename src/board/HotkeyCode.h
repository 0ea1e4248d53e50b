#pragma once
// One hotkey: a Windows virtual-key code plus the hotkey-control modifier bits.
// The numbers are kept exactly as the settings files hold them; the X11 adapter
// translates them when a hotkey is grabbed.
#include <cstdint>
#include <string>

namespace varnholm {

enum HotkeyModifier : std::uint16_t {
    kModShift = 0x01,
    kModCtrl = 0x02,
    kModAlt = 0x04,
};

// Key first, then modifiers; no other order compiles, so the two cannot be swapped unseen.
struct HotkeyCode {
    std::uint16_t virtualKeyCode = 0;
    std::uint16_t modifiers = 0;

    constexpr HotkeyCode() = default;
    constexpr HotkeyCode(std::uint16_t key, std::uint16_t mods) : virtualKeyCode(key), modifiers(mods) {}

    friend bool operator==(const HotkeyCode&, const HotkeyCode&) = default;
};

inline constexpr HotkeyCode kDefaultCallUpHotkey{0xC0, kModCtrl};

// The 16-bit word of a hotkey edit control: modifiers in the high byte, key in the low byte.
std::uint16_t ToControlValue(HotkeyCode code);
HotkeyCode FromControlValue(std::uint16_t word);


// "SHIFT+CTRL+" style prefix; the trailing "+" only when a key follows.
std::string ModifierDisplayText(HotkeyCode code);
// Display name of one key, or "" for keys the table does not name.
std::string KeyDisplayName(std::uint16_t virtualKeyCode);
std::string HotkeyDisplayText(HotkeyCode code);

// The xkb name of a key, as desktops' and compositors' key bindings write it
// ("n", "bracketleft", "F5", "Prior"); "" for a key without one.
std::string XkbKeyName(std::uint16_t virtualKeyCode);

// How a desktop or a compositor writes a combination in its key bindings:
// the modifiers present, Ctrl, Alt, Shift in that order, then the key.
struct BindingSpelling {
    const char* ctrl;
    const char* alt;
    const char* shift;
    const char* between;          // between two modifiers
    const char* beforeKey;        // between the modifiers and the key
    bool beforeKeyAlone = false;  // written before the key when there is no modifier too
};
// "" when the key has no xkb name.
std::string BindingText(HotkeyCode code, const BindingSpelling& spelling);

}  // namespace varnholm
