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

// Modifier bits in the convention of a global-hotkey registration.
enum RegisterModifier : std::uint32_t {
    kRegAlt = 0x0001,
    kRegControl = 0x0002,
    kRegShift = 0x0004,
};

struct HotkeyCode {
    std::uint16_t virtualKeyCode = 0;
    std::uint16_t modifiers = 0;

    friend bool operator==(const HotkeyCode&, const HotkeyCode&) = default;
};

inline constexpr HotkeyCode kDefaultCallUpHotkey{0xC0, kModCtrl};

// The 16-bit word of a hotkey edit control: modifiers in the high byte, key in the low byte.
std::uint16_t ToControlValue(HotkeyCode code);
HotkeyCode FromControlValue(std::uint16_t word);

std::uint32_t ToRegisterModifiers(std::uint16_t modifiers);

// "SHIFT+CTRL+" style prefix; the trailing "+" only when a key follows.
std::string ModifierDisplayText(HotkeyCode code);
// Display name of one key, or "" for keys the table does not name.
std::string KeyDisplayName(std::uint16_t virtualKeyCode);
std::string HotkeyDisplayText(HotkeyCode code);

}  // namespace varnholm
