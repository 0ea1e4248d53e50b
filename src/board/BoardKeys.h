#pragma once
// The 34 letter-row keys of the board, Q to /, in slot order: the one place
// that knows a key's label, its code in the settings files, where it sits on
// the keyboard, its X keysym, its Qt key and the name a hotkey on it shows.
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
};

inline constexpr int kBoardKeyCount = 34;

inline constexpr std::array<BoardKey, kBoardKeyCount> kBoardKeys = {{
    {"Q", 0x51, 16, 0x71, 0x51, "Q"}, {"W", 0x57, 17, 0x77, 0x57, "W"}, {"E", 0x45, 18, 0x65, 0x45, "E"},
    {"R", 0x52, 19, 0x72, 0x52, "R"}, {"T", 0x54, 20, 0x74, 0x54, "T"}, {"Y", 0x59, 21, 0x79, 0x59, "Y"},
    {"U", 0x55, 22, 0x75, 0x55, "U"}, {"I", 0x49, 23, 0x69, 0x49, "I"}, {"O", 0x4F, 24, 0x6F, 0x4F, "O "},
    {"P", 0x50, 25, 0x70, 0x50, "P"}, {"[", 0xDB, 26, 0x5B, 0x5B, "["}, {"]", 0xDD, 27, 0x5D, 0x5D, "]"},
    {"A", 0x41, 30, 0x61, 0x41, "A"}, {"S", 0x53, 31, 0x73, 0x53, "S"}, {"D", 0x44, 32, 0x64, 0x44, "D"},
    {"F", 0x46, 33, 0x66, 0x46, "F"}, {"G", 0x47, 34, 0x67, 0x47, "G"}, {"H", 0x48, 35, 0x68, 0x48, "H"},
    {"J", 0x4A, 36, 0x6A, 0x4A, "J"}, {"K", 0x4B, 37, 0x6B, 0x4B, "K"}, {"L", 0x4C, 38, 0x6C, 0x4C, "L"},
    {";", 0xBA, 39, 0x3B, 0x3B, ";"}, {"'", 0xDE, 40, 0x27, 0x27, "\""}, {"\\", 0xDC, 43, 0x5C, 0x5C, "\\"},
    {"Z", 0x5A, 44, 0x7A, 0x5A, "Z"}, {"X", 0x58, 45, 0x78, 0x58, "X"}, {"C", 0x43, 46, 0x63, 0x43, "C"},
    {"V", 0x56, 47, 0x76, 0x56, "V"}, {"B", 0x42, 48, 0x62, 0x42, "B"}, {"N", 0x4E, 49, 0x6E, 0x4E, "N"},
    {"M", 0x4D, 50, 0x6D, 0x4D, "M"}, {",", 0xBC, 51, 0x2C, 0x2C, ","}, {".", 0xBE, 52, 0x2E, 0x2E, "."},
    {"/", 0xBF, 53, 0x2F, 0x2F, ""},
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
