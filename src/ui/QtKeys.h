#pragma once
#include <QKeyEvent>
#include <cstdint>

namespace varnholm {

// The virtual-key code of a key event: letters, digits and punctuation by
// their place on the keyboard (so any layout works), the rest by Qt's key.
// 0 for keys without one.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);
std::uint16_t VirtualKeyOf(int qtKey, std::uint32_t nativeScanCode, bool numericPad);

// Shift / Ctrl / Alt of a key event as hotkey modifier bits.
std::uint16_t HotkeyModifiersOf(Qt::KeyboardModifiers modifiers);

}  // namespace varnholm
