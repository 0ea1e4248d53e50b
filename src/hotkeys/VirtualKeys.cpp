/*
 * Translates Windows-style virtual-key codes and modifier flags into X11 keycodes, keysyms and
 * modifier masks. Two lookups read one constant table in opposite directions; the keysym lookup
 * uses ranges and a switch instead, and also covers keys outside the table, such as F1 and the
 * arrows. A key with no translation yields nullopt, which callers must check for. No state is
 * kept, so the order of calls does not matter.
 */
#include "hotkeys/VirtualKeys.h"

#include <array>
#include <utility>

#include "hotkeys/HotkeyCode.h"

namespace varnholm {
namespace {

// Virtual key -> X keycode (evdev number + 8) on a standard keyboard.
constexpr std::array<std::pair<std::uint16_t, std::uint8_t>, 47> kPositions = {{
    {0x31, 10}, {0x32, 11}, {0x33, 12}, {0x34, 13}, {0x35, 14}, {0x36, 15}, {0x37, 16}, {0x38, 17}, {0x39, 18},
    {0x30, 19}, {0xBD, 20}, {0xBB, 21},
    {0x51, 24}, {0x57, 25}, {0x45, 26}, {0x52, 27}, {0x54, 28}, {0x59, 29}, {0x55, 30}, {0x49, 31}, {0x4F, 32},
    {0x50, 33}, {0xDB, 34}, {0xDD, 35},
    {0x41, 38}, {0x53, 39}, {0x44, 40}, {0x46, 41}, {0x47, 42}, {0x48, 43}, {0x4A, 44}, {0x4B, 45}, {0x4C, 46},
    {0xBA, 47}, {0xDE, 48}, {0xC0, 49}, {0xDC, 51},
    {0x5A, 52}, {0x58, 53}, {0x43, 54}, {0x56, 55}, {0x42, 56}, {0x4E, 57}, {0x4D, 58}, {0xBC, 59}, {0xBE, 60},
    {0xBF, 61},
}};

}  // namespace

// Goes by the key's place, not by what the active layout prints there: 0x41 gives 38 on any
// layout. Unlisted keys such as F1 give nullopt.
std::optional<std::uint8_t> PositionalKeycode(std::uint16_t vk) {
    for (const auto& [key, code] : kPositions)
        if (key == vk) return code;
    return std::nullopt;
}

// Each keycode must stay listed once, or this scan would never reach the later entry.
std::optional<std::uint16_t> VirtualKeyAtKeycode(std::uint8_t keycode) {
    for (const auto& [key, code] : kPositions)
        if (code == keycode) return key;
    return std::nullopt;
}

// Gives the symbol without Shift: 0x41 becomes 0x61, and F5 (0x74) becomes 0xFFBE + 4 = 0xFFC2.
// Not reversible, as 0x2A and 0x2C share 0xFF61.
std::optional<std::uint32_t> KeysymForVirtualKey(std::uint16_t vk) {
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
        // These are the unshifted characters of a US layout; their keysyms equal the character
        // codes.
        case 0xBA: return 0x003B;
        case 0xBB: return 0x003D;
        case 0xBC: return 0x002C;
        case 0xBD: return 0x002D;
        case 0xBE: return 0x002E;
        case 0xBF: return 0x002F;
        case 0xC0: return 0x0060;
        case 0xDB: return 0x005B;
        case 0xDC: return 0x005C;
        case 0xDD: return 0x005D;
        case 0xDE: return 0x0027;
        default: return std::nullopt;
    }
}

// Bits other than these three are dropped silently.
std::uint16_t XModifiersFor(std::uint32_t registerModifiers) {
    std::uint16_t mods = 0;
    if (registerModifiers & kRegShift) mods |= kXShift;
    if (registerModifiers & kRegControl) mods |= kXControl;
    if (registerModifiers & kRegAlt) mods |= kXMod1;
    return mods;
}

}  // namespace varnholm
