/*
 * Translates between virtual-key codes and X keycodes, keysyms and modifier bits by looking keys
 * up in the board tables first and the table of other keys second.
 */
#include "platform/linux/VirtualKeys.h"

#include "board/BoardKeys.h"
#include "board/OtherKeys.h"
#include "board/HotkeyCode.h"

namespace varnholm {
namespace {

// X keycodes lie 8 above evdev numbers: evdev 30 is keycode 38.
constexpr std::uint8_t kEvdevToX = 8;

}  // namespace

std::optional<std::uint8_t> PositionalKeycode(std::uint16_t vk) {
    if (const BoardKey* key = BoardKeyOfVirtualKey(vk)) return static_cast<std::uint8_t>(key->evdevCode + kEvdevToX);
    if (const OtherKey* key = OtherKeyOfVirtualKey(vk); key && key->evdevCode != 0)
        return static_cast<std::uint8_t>(key->evdevCode + kEvdevToX);
    return std::nullopt;
}

std::optional<std::uint16_t> VirtualKeyAtKeycode(std::uint8_t keycode) {
    if (keycode < kEvdevToX) return std::nullopt;
    const auto evdev = static_cast<std::uint8_t>(keycode - kEvdevToX);
    if (const auto slot = BoardKeySlot(&BoardKey::evdevCode, evdev)) return kBoardKeys[*slot].virtualKeyCode;
    // Here evdev number 0 marks a key with no position, so keycode 8, which gives 0, must not
    // match such an entry.
    for (const OtherKey& key : kOtherKeys)
        if (key.evdevCode != 0 && key.evdevCode == evdev) return key.virtualKeyCode;
    return std::nullopt;
}

std::optional<std::uint32_t> KeysymForVirtualKey(std::uint16_t vk) {
    if (const BoardKey* key = BoardKeyOfVirtualKey(vk)) return key->keysym;
    if (const OtherKey* key = OtherKeyOfVirtualKey(vk); key && key->keysym != 0) return key->keysym;
    return std::nullopt;
}

// The two bit sets differ: Shift+Alt is 5 in a hotkey and 9 here, and a hotkey's Ctrl bit, 2,
// would mean Lock in X.
std::uint16_t XModifiersFor(std::uint16_t hotkeyModifiers) {
    std::uint16_t mods = 0;
    if (hotkeyModifiers & kModShift) mods |= kXShift;
    if (hotkeyModifiers & kModCtrl) mods |= kXControl;
    if (hotkeyModifiers & kModAlt) mods |= kXMod1;
    return mods;
}

}  // namespace varnholm
