/*
 * Turns Qt key events into virtual-key codes and modifier bits, trying the scan code first, then
 * the tables by Qt key.
 */
#include "ui/QtKeys.h"

#include "board/BoardKeys.h"
#include "board/OtherKeys.h"
#include "board/HotkeyCode.h"
#include "platform/linux/VirtualKeys.h"

namespace varnholm {

std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
    return VirtualKeyOf(event.key(), event.nativeScanCode(), event.modifiers() & Qt::KeypadModifier);
}

std::uint16_t VirtualKeyOf(int key, std::uint32_t scanCode, bool numericPad) {
    // The cast to eight bits would turn 256 into 0, so larger codes, like those the lookup has no
    // key for, go on to the tables.
    if (!numericPad && scanCode > 0 && scanCode < 256)
        if (const auto vk = VirtualKeyAtKeycode(static_cast<std::uint8_t>(scanCode))) return *vk;
    // A 0 in a table field matches nothing, even when the event's key is 0.
    const auto is = [key](int qtKey) { return qtKey != 0 && qtKey == key; };
    // A key on the keypad first; what the keypad has no key for (Enter) is read as the same key elsewhere.
    if (numericPad)
        for (const OtherKey& other : kOtherKeys)
            if (other.keypad && is(other.qtKey)) return other.virtualKeyCode;
    // With Shift held Qt reports the shifted character, such as ! for 1 on a US layout, so both
    // are compared.
    for (const BoardKey& board : kBoardKeys)
        if (is(board.qtKey) || is(board.shiftedQtKey)) return board.virtualKeyCode;
    for (const OtherKey& other : kOtherKeys)
        if (!other.keypad && (is(other.qtKey) || is(other.otherQtKey))) return other.virtualKeyCode;
    return 0;
}

// Other modifiers, such as Meta or the keypad flag, are dropped.
std::uint16_t HotkeyModifiersOf(Qt::KeyboardModifiers modifiers) {
    std::uint16_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= kModShift;
    if (modifiers & Qt::ControlModifier) bits |= kModCtrl;
    if (modifiers & Qt::AltModifier) bits |= kModAlt;
    return bits;
}

}  // namespace varnholm
