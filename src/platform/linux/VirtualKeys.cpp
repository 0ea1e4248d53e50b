#include "platform/linux/VirtualKeys.h"

#include <array>
#include <utility>

#include "board/BoardKeys.h"
#include "board/HotkeyCode.h"

namespace varnholm {
namespace {

// Keys off the board that are also matched by position: the digit row and the
// key left of 1. Virtual key -> X keycode (evdev number + 8).
constexpr std::array<std::pair<std::uint16_t, std::uint8_t>, 13> kOtherPositions = {{
    {0x31, 10}, {0x32, 11}, {0x33, 12}, {0x34, 13}, {0x35, 14}, {0x36, 15}, {0x37, 16}, {0x38, 17}, {0x39, 18},
    {0x30, 19}, {0xBD, 20}, {0xBB, 21}, {0xC0, 49},
}};
constexpr std::uint8_t kEvdevToX = 8;

}  // namespace

std::optional<std::uint8_t> PositionalKeycode(std::uint16_t vk) {
    if (const BoardKey* key = BoardKeyOfVirtualKey(vk)) return static_cast<std::uint8_t>(key->evdevCode + kEvdevToX);
    for (const auto& [key, code] : kOtherPositions)
        if (key == vk) return code;
    return std::nullopt;
}

std::optional<std::uint16_t> VirtualKeyAtKeycode(std::uint8_t keycode) {
    if (keycode >= kEvdevToX)
        if (const auto slot = BoardKeySlot(&BoardKey::evdevCode, static_cast<std::uint8_t>(keycode - kEvdevToX)))
            return kBoardKeys[*slot].virtualKeyCode;
    for (const auto& [key, code] : kOtherPositions)
        if (code == keycode) return key;
    return std::nullopt;
}

std::optional<std::uint32_t> KeysymForVirtualKey(std::uint16_t vk) {
    if (const BoardKey* key = BoardKeyOfVirtualKey(vk)) return key->keysym;
    if (vk >= 0x41 && vk <= 0x5A) return vk + 0x20;          // a..z
    if (vk >= 0x30 && vk <= 0x39) return vk;                  // 0..9
    if (vk >= 0x60 && vk <= 0x69) return 0xFFB0 + (vk - 0x60);  // KP_0..KP_9
    if (vk >= 0x70 && vk <= 0x87) return 0xFFBE + (vk - 0x70);  // F1..F24
    switch (vk) {
        case 0x03: return 0xFF6B;  // Break
        case 0x08: return 0xFF08;
        case 0x09: return 0xFF09;
        case 0x0D: return 0xFF0D;
        case 0x13: return 0xFF13;
        case 0x14: return 0xFFE5;
        case 0x1B: return 0xFF1B;
        case 0x20: return 0x0020;
        case 0x21: return 0xFF55;
        case 0x22: return 0xFF56;
        case 0x23: return 0xFF57;
        case 0x24: return 0xFF50;
        case 0x25: return 0xFF51;
        case 0x26: return 0xFF52;
        case 0x27: return 0xFF53;
        case 0x28: return 0xFF54;
        case 0x29: return 0xFF60;  // Select
        case 0x2A: return 0xFF61;  // Print
        case 0x2B: return 0xFF62;  // Execute
        case 0x2C: return 0xFF61;  // Print Screen
        case 0x2D: return 0xFF63;
        case 0x2E: return 0xFFFF;
        case 0x6A: return 0xFFAA;
        case 0x6B: return 0xFFAB;
        case 0x6C: return 0xFFAC;
        case 0x6D: return 0xFFAD;
        case 0x6E: return 0xFFAE;
        case 0x6F: return 0xFFAF;
        case 0x90: return 0xFF7F;
        case 0x91: return 0xFF14;
        case 0xBB: return 0x003D;
        case 0xBD: return 0x002D;
        case 0xC0: return 0x0060;
        default: return std::nullopt;
    }
}

std::string XkbKeyName(std::uint16_t vk) {
    const std::optional<std::uint32_t> keysym = KeysymForVirtualKey(vk);
    if (!keysym) return {};
    const std::uint32_t k = *keysym;
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
    if (k >= 0xFFBE && k <= 0xFFD5) return "F" + std::to_string(k - 0xFFBE + 1);
    if (k >= 0xFFB0 && k <= 0xFFB9) return "KP_" + std::to_string(k - 0xFFB0);
    static constexpr std::pair<std::uint32_t, const char*> kNames[] = {
        {0x20, "space"}, {0x27, "apostrophe"}, {0x2C, "comma"}, {0x2D, "minus"}, {0x2E, "period"},
        {0x2F, "slash"}, {0x3B, "semicolon"}, {0x3D, "equal"}, {0x5B, "bracketleft"}, {0x5C, "backslash"},
        {0x5D, "bracketright"}, {0x60, "grave"}, {0xFF08, "BackSpace"}, {0xFF09, "Tab"}, {0xFF0D, "Return"},
        {0xFF13, "Pause"}, {0xFF14, "Scroll_Lock"}, {0xFF1B, "Escape"}, {0xFF50, "Home"}, {0xFF51, "Left"},
        {0xFF52, "Up"}, {0xFF53, "Right"}, {0xFF54, "Down"}, {0xFF55, "Prior"}, {0xFF56, "Next"}, {0xFF57, "End"},
        {0xFF60, "Select"}, {0xFF61, "Print"}, {0xFF62, "Execute"}, {0xFF63, "Insert"}, {0xFF6B, "Break"},
        {0xFF7F, "Num_Lock"}, {0xFFAA, "KP_Multiply"}, {0xFFAB, "KP_Add"}, {0xFFAC, "KP_Separator"},
        {0xFFAD, "KP_Subtract"}, {0xFFAE, "KP_Decimal"}, {0xFFAF, "KP_Divide"}, {0xFFE5, "Caps_Lock"},
        {0xFFFF, "Delete"},
    };
    for (const auto& [sym, name] : kNames)
        if (sym == k) return name;
    return {};
}

std::uint16_t XModifiersFor(std::uint32_t registerModifiers) {
    std::uint16_t mods = 0;
    if (registerModifiers & kRegShift) mods |= kXShift;
    if (registerModifiers & kRegControl) mods |= kXControl;
    if (registerModifiers & kRegAlt) mods |= kXMod1;
    return mods;
}

}  // namespace varnholm
