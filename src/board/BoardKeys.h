#pragma once
// The 34 letter-row keys of the board, Q to /, in slot order: the one place
// that knows a key's label, its code in the settings files, where it sits on
// the keyboard, its X keysym, its Qt keys and the names a hotkey on it shows
// and binds by. The other keys a hotkey may use are in OtherKeys.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnholm {

struct BoardKey {
    std::string_view label;         // on the button; also the old layout's button-name character
    std::uint16_t virtualKeyCode;   // as the settings files keep keys
    std::uint8_t evdevCode;         // the key's place on a standard keyboard (X keycode - 8)
    std::uint32_t keysym;           // on a US layout
    int qtKey;                      // Qt::Key value
    std::string_view hotkeyName;    // in a hotkey's display text ("" where it has none)
    int shiftedQtKey;               // what Qt reports with Shift held, where that differs; else 0
    std::string_view xkbName;       // in desktops' and compositors' key bindings
};

inline constexpr int kBoardKeyCount = 34;

inline constexpr std::array<BoardKey, kBoardKeyCount> kBoardKeys = {{
    {"Q", 0x51, 16, 0x71, 0x51, "Q", 0, "q"}, {"W", 0x57, 17, 0x77, 0x57, "W", 0, "w"},
    {"E", 0x45, 18, 0x65, 0x45, "E", 0, "e"}, {"R", 0x52, 19, 0x72, 0x52, "R", 0, "r"},
    {"T", 0x54, 20, 0x74, 0x54, "T", 0, "t"}, {"Y", 0x59, 21, 0x79, 0x59, "Y", 0, "y"},
    {"U", 0x55, 22, 0x75, 0x55, "U", 0, "u"}, {"I", 0x49, 23, 0x69, 0x49, "I", 0, "i"},
    {"O", 0x4F, 24, 0x6F, 0x4F, "O ", 0, "o"}, {"P", 0x50, 25, 0x70, 0x50, "P", 0, "p"},
    {"[", 0xDB, 26, 0x5B, 0x5B, "[", 0x7B, "bracketleft"}, {"]", 0xDD, 27, 0x5D, 0x5D, "]", 0x7D, "bracketright"},
    {"A", 0x41, 30, 0x61, 0x41, "A", 0, "a"}, {"S", 0x53, 31, 0x73, 0x53, "S", 0, "s"},
    {"D", 0x44, 32, 0x64, 0x44, "D", 0, "d"}, {"F", 0x46, 33, 0x66, 0x46, "F", 0, "f"},
    {"G", 0x47, 34, 0x67, 0x47, "G", 0, "g"}, {"H", 0x48, 35, 0x68, 0x48, "H", 0, "h"},
    {"J", 0x4A, 36, 0x6A, 0x4A, "J", 0, "j"}, {"K", 0x4B, 37, 0x6B, 0x4B, "K", 0, "k"},
    {"L", 0x4C, 38, 0x6C, 0x4C, "L", 0, "l"}, {";", 0xBA, 39, 0x3B, 0x3B, ";", 0x3A, "semicolon"},
    {"'", 0xDE, 40, 0x27, 0x27, "\"", 0x22, "apostrophe"}, {"\\", 0xDC, 43, 0x5C, 0x5C, "\\", 0x7C, "backslash"},
    {"Z", 0x5A, 44, 0x7A, 0x5A, "Z", 0, "z"}, {"X", 0x58, 45, 0x78, 0x58, "X", 0, "x"},
    {"C", 0x43, 46, 0x63, 0x43, "C", 0, "c"}, {"V", 0x56, 47, 0x76, 0x56, "V", 0, "v"},
    {"B", 0x42, 48, 0x62, 0x42, "B", 0, "b"}, {"N", 0x4E, 49, 0x6E, 0x4E, "N", 0, "n"},
    {"M", 0x4D, 50, 0x6D, 0x4D, "M", 0, "m"}, {",", 0xBC, 51, 0x2C, 0x2C, ",", 0x3C, "comma"},
    {".", 0xBE, 52, 0x2E, 0x2E, ".", 0x3E, "period"}, {"/", 0xBF, 53, 0x2F, 0x2F, "/", 0x3F, "slash"},
}};

// The slot of a key, by one of its columns.
template <typename Field, typename Value>
constexpr std::optional<int> BoardKeySlot(Field BoardKey::*field, Value value) {
    for (int slot = 0; slot < kBoardKeyCount; ++slot)
        if (kBoardKeys[slot].*field == value) return slot;
    return std::nullopt;
}

inline const BoardKey* BoardKeyOfVirtualKey(std::uint16_t virtualKeyCode) {
    const std::optional<int> slot = BoardKeySlot(&BoardKey::virtualKeyCode, virtualKeyCode);
    return slot ? &kBoardKeys[*slot] : nullptr;
}

}  // namespace varnholm
