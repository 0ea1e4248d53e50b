#pragma once
// Windows virtual-key codes, as the settings files keep them, and the keys of
// an X server. Letters, digits and punctuation are matched by their position
// on the keyboard (evdev key numbers), so the board works with any layout;
// other keys by their keysym.
#include <cstdint>
#include <optional>
#include <string>

namespace varnholm {

// The X keycode at the key's place on a standard keyboard, for keys matched by position.
std::optional<std::uint8_t> PositionalKeycode(std::uint16_t virtualKeyCode);
// The reverse: the virtual key at an X keycode's place, for keys matched by position.
std::optional<std::uint16_t> VirtualKeyAtKeycode(std::uint8_t keycode);
// The keysym of a virtual key that is not matched by position (or as a fallback when it is).
std::optional<std::uint32_t> KeysymForVirtualKey(std::uint16_t virtualKeyCode);

// X modifier mask bits.
enum XModifier : std::uint16_t { kXShift = 1, kXLock = 2, kXControl = 4, kXMod1 = 8 };
// A hotkey's modifiers (Shift 1, Ctrl 2, Alt 4, as the settings hold them) to X modifier bits.
std::uint16_t XModifiersFor(std::uint16_t hotkeyModifiers);

}  // namespace varnholm
