#pragma once
// The keys a hotkey may use that are not on the board, beside the board's own
// 34 (BoardKeys.h): the one place that knows such a key's code in the
// settings files, its place on the keyboard (for the digit row and the keys
// beside it, matched by position like the board's), its X keysym, its Qt key
// and the names a hotkey on it shows and binds by.
#include <array>
#include <cstdint>
#include <string_view>

namespace varnholm {

struct OtherKey {
    std::uint16_t virtualKeyCode;  // as the settings files keep keys
    std::uint8_t evdevCode;        // its place on a standard keyboard; 0 where it is matched by its keysym
    std::uint32_t keysym;          // 0 where X has none for it
    int qtKey;                     // Qt::Key value; 0 where Qt reports none
    int otherQtKey;                // what Qt reports for it with Shift held, or its twin (Enter); 0 for none
    bool keypad;                   // Qt reports it with the keypad modifier
    std::string_view hotkeyName;   // in a hotkey's display text ("" where it has none)
    std::string_view xkbName;      // in desktops' and compositors' key bindings ("" where it has none)
};

inline constexpr OtherKey kOtherKeys[] = {
    // The digit row and the keys beside it, matched by position.
    {0x31, 2, 0x31, 0x31, 0, false, "1", "1"}, {0x32, 3, 0x32, 0x32, 0, false, "2", "2"},
    {0x33, 4, 0x33, 0x33, 0, false, "3", "3"}, {0x34, 5, 0x34, 0x34, 0, false, "4", "4"},
    {0x35, 6, 0x35, 0x35, 0, false, "5", "5"}, {0x36, 7, 0x36, 0x36, 0, false, "6", "6"},
    {0x37, 8, 0x37, 0x37, 0, false, "7", "7"}, {0x38, 9, 0x38, 0x38, 0, false, "8", "8"},
    {0x39, 10, 0x39, 0x39, 0, false, "9", "9"}, {0x30, 11, 0x30, 0x30, 0, false, "0", "0"},
    {0xBD, 12, 0x2D, 0x2D, 0x5F, false, "-", "minus"}, {0xBB, 13, 0x3D, 0x3D, 0x2B, false, "=", "equal"},
    {0xC0, 41, 0x60, 0x60, 0x7E, false, "~", "grave"},
    // The function keys.
    {0x70, 0, 0xFFBE, 0x01000030, 0, false, "F1", "F1"}, {0x71, 0, 0xFFBF, 0x01000031, 0, false, "F2", "F2"},
    {0x72, 0, 0xFFC0, 0x01000032, 0, false, "F3", "F3"}, {0x73, 0, 0xFFC1, 0x01000033, 0, false, "F4", "F4"},
    {0x74, 0, 0xFFC2, 0x01000034, 0, false, "F5", "F5"}, {0x75, 0, 0xFFC3, 0x01000035, 0, false, "F6", "F6"},
    {0x76, 0, 0xFFC4, 0x01000036, 0, false, "F7", "F7"}, {0x77, 0, 0xFFC5, 0x01000037, 0, false, "F8", "F8"},
    {0x78, 0, 0xFFC6, 0x01000038, 0, false, "F9", "F9"}, {0x79, 0, 0xFFC7, 0x01000039, 0, false, "F10", "F10"},
    {0x7A, 0, 0xFFC8, 0x0100003A, 0, false, "F11", "F11"}, {0x7B, 0, 0xFFC9, 0x0100003B, 0, false, "F12", "F12"},
    {0x7C, 0, 0xFFCA, 0x0100003C, 0, false, "F13", "F13"}, {0x7D, 0, 0xFFCB, 0x0100003D, 0, false, "F14", "F14"},
    {0x7E, 0, 0xFFCC, 0x0100003E, 0, false, "F15", "F15"}, {0x7F, 0, 0xFFCD, 0x0100003F, 0, false, "F16", "F16"},
    {0x80, 0, 0xFFCE, 0x01000040, 0, false, "F17", "F17"}, {0x81, 0, 0xFFCF, 0x01000041, 0, false, "F18", "F18"},
    {0x82, 0, 0xFFD0, 0x01000042, 0, false, "F19", "F19"}, {0x83, 0, 0xFFD1, 0x01000043, 0, false, "F20", "F20"},
    {0x84, 0, 0xFFD2, 0x01000044, 0, false, "F21", "F21"}, {0x85, 0, 0xFFD3, 0x01000045, 0, false, "F22", "F22"},
    {0x86, 0, 0xFFD4, 0x01000046, 0, false, "F23", "F23"}, {0x87, 0, 0xFFD5, 0x01000047, 0, false, "F24", "F24"},
    // The numeric keypad.
    {0x60, 0, 0xFFB0, 0x30, 0, true, "Numeric pad 0", "KP_0"}, {0x61, 0, 0xFFB1, 0x31, 0, true, "Numeric pad 1", "KP_1"},
    {0x62, 0, 0xFFB2, 0x32, 0, true, "Numeric pad 2", "KP_2"}, {0x63, 0, 0xFFB3, 0x33, 0, true, "Numeric pad 3", "KP_3"},
    {0x64, 0, 0xFFB4, 0x34, 0, true, "Numeric pad 4", "KP_4"}, {0x65, 0, 0xFFB5, 0x35, 0, true, "Numeric pad 5", "KP_5"},
    {0x66, 0, 0xFFB6, 0x36, 0, true, "Numeric pad 6", "KP_6"}, {0x67, 0, 0xFFB7, 0x37, 0, true, "Numeric pad 7", "KP_7"},
    {0x68, 0, 0xFFB8, 0x38, 0, true, "Numeric pad 8", "KP_8"}, {0x69, 0, 0xFFB9, 0x39, 0, true, "Numeric pad 9", "KP_9"},
    {0x6A, 0, 0xFFAA, 0x2A, 0, true, "Multiply", "KP_Multiply"}, {0x6B, 0, 0xFFAB, 0x2B, 0, true, "+", "KP_Add"},
    {0x6C, 0, 0xFFAC, 0, 0, true, "SEPARATOR", "KP_Separator"}, {0x6D, 0, 0xFFAD, 0x2D, 0, true, "-", "KP_Subtract"},
    {0x6E, 0, 0xFFAE, 0x2E, 0, true, ".", "KP_Decimal"},       {0x6F, 0, 0xFFAF, 0x2F, 0, true, "/", "KP_Divide"},
    {0x90, 0, 0xFF7F, 0x01000025, 0, false, "NUM LOCK", "Num_Lock"},
    // Editing, moving and the rest.
    {0x03, 0, 0xFF6B, 0, 0, false, "Ctrl-Break", "Break"},
    {0x08, 0, 0xFF08, 0x01000003, 0, false, "BACKSPACE", "BackSpace"},
    {0x09, 0, 0xFF09, 0x01000001, 0x01000002, false, "TAB", "Tab"},
    {0x0D, 0, 0xFF0D, 0x01000004, 0x01000005, false, "ENTER", "Return"},
    {0x12, 0, 0, 0x01000023, 0, false, "", ""},  // Alt
    {0x13, 0, 0xFF13, 0x01000008, 0, false, "PAUSE", "Pause"},
    {0x14, 0, 0xFFE5, 0x01000024, 0, false, "CAPS LOCK", "Caps_Lock"},
    {0x1B, 0, 0xFF1B, 0x01000000, 0, false, "ESC", "Escape"},
    {0x20, 0, 0x0020, 0x20, 0, false, "SPACE", "space"},
    {0x21, 0, 0xFF55, 0x01000016, 0, false, "PAGE UP", "Prior"},
    {0x22, 0, 0xFF56, 0x01000017, 0, false, "PAGE DOWN", "Next"},
    {0x23, 0, 0xFF57, 0x01000011, 0, false, "END", "End"},
    {0x24, 0, 0xFF50, 0x01000010, 0, false, "HOME", "Home"},
    {0x25, 0, 0xFF51, 0x01000012, 0, false, "LEFT ARROW", "Left"},
    {0x26, 0, 0xFF52, 0x01000013, 0, false, "UP ARROW", "Up"},
    {0x27, 0, 0xFF53, 0x01000014, 0, false, "RIGHT ARROW", "Right"},
    {0x28, 0, 0xFF54, 0x01000015, 0, false, "DOWN ARROW", "Down"},
    {0x29, 0, 0xFF60, 0, 0, false, "SELECT", "Select"},
    {0x2A, 0, 0xFF61, 0x01000009, 0, false, "Print", "Print"},
    {0x2B, 0, 0xFF62, 0, 0, false, "EXECUTE", "Execute"},
    {0x2C, 0, 0xFF61, 0, 0, false, "PRINT SCREEN", "Print"},
    {0x2D, 0, 0xFF63, 0x01000006, 0, false, "INS", "Insert"},
    {0x2E, 0, 0xFFFF, 0x01000007, 0, false, "DEL", "Delete"},
    {0x5D, 0, 0, 0x01000055, 0, false, "APPS", ""},  // the menu key
    {0x91, 0, 0xFF14, 0x01000026, 0, false, "SCROLL LOCK", "Scroll_Lock"},
};

inline constexpr const OtherKey* OtherKeyOfVirtualKey(std::uint16_t virtualKeyCode) {
    for (const OtherKey& key : kOtherKeys)
        if (key.virtualKeyCode == virtualKeyCode) return &key;
    return nullptr;
}

}  // namespace varnholm
