/*
 * Packs a hotkey into the control's 16-bit word and back, and spells it as text. Both spellings
 * look a key up first among the board's keys, then among the others, and give an empty name when
 * neither table has it. Display text puts Shift before Ctrl and Alt, unlike bindings.
 */
#include "board/HotkeyCode.h"

#include "board/BoardKeys.h"
#include "board/OtherKeys.h"

namespace varnholm {

std::uint16_t ToControlValue(HotkeyCode code) {
    // Q with Ctrl, key 0x51 and modifiers 0x02, packs to 0x0251; bits above the low eight of
    // either field are dropped.
    return static_cast<std::uint16_t>(((code.modifiers & 0xFF) << 8) | (code.virtualKeyCode & 0xFF));
}

HotkeyCode FromControlValue(std::uint16_t word) {
    return HotkeyCode{static_cast<std::uint16_t>(word & 0xFF), static_cast<std::uint16_t>(word >> 8)};
}

std::string ModifierDisplayText(HotkeyCode code) {
    const std::uint16_t modifiers = code.modifiers;
    std::string text;
    auto add = [&text](const char* name) {
        if (!text.empty()) text += '+';
        text += name;
    };
    if (modifiers & kModShift) add("SHIFT");
    if (modifiers & kModCtrl) add("CTRL");
    if (modifiers & kModAlt) add("ALT");
    if (!text.empty() && code.virtualKeyCode != 0) text += '+';
    return text;
}

std::string KeyDisplayName(std::uint16_t vk) {
    if (const BoardKey* key = BoardKeyOfVirtualKey(vk)) return std::string(key->hotkeyName);
    if (const OtherKey* key = OtherKeyOfVirtualKey(vk)) return std::string(key->hotkeyName);
    return {};
}

std::string XkbKeyName(std::uint16_t vk) {
    if (const BoardKey* key = BoardKeyOfVirtualKey(vk)) return std::string(key->xkbName);
    if (const OtherKey* key = OtherKeyOfVirtualKey(vk)) return std::string(key->xkbName);
    return {};
}

std::string BindingText(HotkeyCode code, const BindingSpelling& spelling) {
    const std::string key = XkbKeyName(code.virtualKeyCode);
    // Checked before any modifier is written, so a key without a name never yields a binding of
    // modifiers alone.
    if (key.empty()) return {};
    std::string text;
    const auto add = [&](std::uint16_t bit, const char* name) {
        if (!(code.modifiers & bit)) return;
        if (!text.empty()) text += spelling.between;
        text += name;
    };
    add(kModCtrl, spelling.ctrl);
    add(kModAlt, spelling.alt);
    add(kModShift, spelling.shift);
    // With no modifier the separator is left out unless the spelling asks for it.
    if (!text.empty() || spelling.beforeKeyAlone) text += spelling.beforeKey;
    return text + key;
}

std::string HotkeyDisplayText(HotkeyCode code) {
    return ModifierDisplayText(code) + KeyDisplayName(code.virtualKeyCode);
}

}  // namespace varnholm
