#include "board/HotkeyCode.h"

#include "board/BoardKeys.h"

namespace varnholm {

std::uint16_t ToControlValue(HotkeyCode code) {
    return static_cast<std::uint16_t>(((code.modifiers & 0xFF) << 8) | (code.virtualKeyCode & 0xFF));
}

HotkeyCode FromControlValue(std::uint16_t word) {
    return HotkeyCode{static_cast<std::uint16_t>(word & 0xFF), static_cast<std::uint16_t>(word >> 8)};
}

std::uint32_t ToRegisterModifiers(std::uint16_t modifiers) {
    std::uint32_t result = 0;
    if (modifiers & kModShift) result |= kRegShift;
    if (modifiers & kModCtrl) result |= kRegControl;
    if (modifiers & kModAlt) result |= kRegAlt;
    return result;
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
    if (vk >= 48 && vk <= 57) return std::string(1, static_cast<char>(vk));
    if (vk >= 65 && vk <= 90) return std::string(1, static_cast<char>(vk));  // the few letters off the board
    if (vk >= 96 && vk <= 105) return "Numeric pad " + std::to_string(vk - 96);
    if (vk >= 112 && vk <= 135) return "F" + std::to_string(vk - 111);
    switch (vk) {
        case 3: return "Ctrl-Break";
        case 20: return "CAPS LOCK";
        case 33: return "PAGE UP";
        case 34: return "PAGE DOWN";
        case 35: return "END";
        case 36: return "HOME";
        case 37: return "LEFT ARROW";
        case 38: return "UP ARROW";
        case 39: return "RIGHT ARROW";
        case 40: return "DOWN ARROW";
        case 41: return "SELECT";
        case 42: return "Print";
        case 43: return "EXECUTE";
        case 45: return "INS";
        case 106: return "Multiply";
        case 107: return "+";
        case 108: return "SEPARATOR";
        case 109: case 189: return "-";
        case 110: return ".";
        case 111: return "/";
        case 144: return "NUM LOCK";
        case 145: return "SCROLL LOCK";
        case 187: return "=";
        case 192: return "~";
        default: return {};
    }
}

std::string HotkeyDisplayText(HotkeyCode code) {
    return ModifierDisplayText(code) + KeyDisplayName(code.virtualKeyCode);
}

}  // namespace varnholm
