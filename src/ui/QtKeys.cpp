#include "ui/QtKeys.h"

#include "board/BoardKeys.h"
#include "board/HotkeyCode.h"
#include "platform/linux/VirtualKeys.h"

namespace varnholm {

std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
    return VirtualKeyOf(event.key(), event.nativeScanCode(), event.modifiers() & Qt::KeypadModifier);
}

std::uint16_t VirtualKeyOf(int key, std::uint32_t scanCode, bool numericPad) {
    if (!numericPad && scanCode > 0 && scanCode < 256)
        if (const auto vk = VirtualKeyAtKeycode(static_cast<std::uint8_t>(scanCode))) return *vk;
    if (numericPad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint16_t>(0x60 + (key - Qt::Key_0));
        switch (key) {
            case Qt::Key_Asterisk: return 0x6A;
            case Qt::Key_Plus: return 0x6B;
            case Qt::Key_Minus: return 0x6D;
            case Qt::Key_Period: return 0x6E;
            case Qt::Key_Slash: return 0x6F;
            case Qt::Key_Enter: return 0x0D;
            default: break;
        }
    }
    if (const auto slot = BoardKeySlot(&BoardKey::qtKey, key)) return kBoardKeys[*slot].virtualKeyCode;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<std::uint16_t>(0x70 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
        case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
        case Qt::Key_Alt: return 0x12;
        case Qt::Key_Pause: return 0x13;
        case Qt::Key_Menu: return 0x5D;
        case Qt::Key_CapsLock: return 0x14;
        case Qt::Key_Escape: return 0x1B;
        case Qt::Key_Space: return 0x20;
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Left: return 0x25;
        case Qt::Key_Up: return 0x26;
        case Qt::Key_Right: return 0x27;
        case Qt::Key_Down: return 0x28;
        case Qt::Key_Print: return 0x2A;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return 0x2E;
        case Qt::Key_NumLock: return 0x90;
        case Qt::Key_ScrollLock: return 0x91;
        case Qt::Key_Colon: return 0xBA;
        case Qt::Key_Equal: case Qt::Key_Plus: return 0xBB;
        case Qt::Key_Less: return 0xBC;
        case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
        case Qt::Key_Greater: return 0xBE;
        case Qt::Key_Question: return 0xBF;
        case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 0xC0;
        case Qt::Key_BraceLeft: return 0xDB;
        case Qt::Key_Bar: return 0xDC;
        case Qt::Key_BraceRight: return 0xDD;
        case Qt::Key_QuoteDbl: return 0xDE;
        default: return 0;
    }
}

std::uint16_t HotkeyModifiersOf(Qt::KeyboardModifiers modifiers) {
    std::uint16_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= kModShift;
    if (modifiers & Qt::ControlModifier) bits |= kModCtrl;
    if (modifiers & Qt::AltModifier) bits |= kModAlt;
    return bits;
}

}  // namespace varnholm
