/*
 * Checks how a hotkey turns into the caption a user reads and into the 16-bit word its edit field
 * works with. The caption joins the modifier names with a key name from a fixed table, and the
 * word packs both parts so that they can be taken apart again.
 */
#include <gtest/gtest.h>

#include "board/HotkeyCode.h"

using namespace varnholm;

// Bit 0x01 is SHIFT, 0x02 CTRL and 0x04 ALT, so 0x07 with 0x41 gives "SHIFT+CTRL+ALT+A". Bit 0x08
// adds no text: 0x0A reads as CTRL alone.
TEST(HotkeyDisplayText, JoinsModifiersInFixedOrderAndTheKeyName) {
    struct Case { std::uint16_t modifiers; std::uint16_t key; const char* text; };
    const Case cases[] = {
        {0x07, 0x41, "SHIFT+CTRL+ALT+A"}, {0x06, 0x70, "CTRL+ALT+F1"}, {0x02, 0, "CTRL"},
        {0x04, 0, "ALT"}, {0, 0x41, "A"}, {0x02, 0x20, "CTRL+SPACE"}, {0x02, 0x4F, "CTRL+O "},
        {0x03, 0x53, "SHIFT+CTRL+S"}, {0x0A, 0xC0, "CTRL+~"}, {0x01, 0x87, "SHIFT+F24"}, {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotkeyDisplayText({c.key, c.modifiers}), c.text) << c.modifiers << "/" << c.key;
}

// Names are compared to the character, including the space in "O ". Codes 109 and 189 share "-",
// so a name cannot be turned back into its key.
TEST(KeyDisplayName, UsesTheTableExactly) {
    struct Case { std::uint16_t key; const char* name; };
    const Case cases[] = {
        {3, "Ctrl-Break"}, {20, "CAPS LOCK"}, {33, "PAGE UP"}, {40, "DOWN ARROW"}, {42, "Print"},
        {45, "INS"}, {48, "0"}, {57, "9"}, {65, "A"}, {79, "O "}, {90, "Z"}, {96, "Numeric pad 0"},
        {105, "Numeric pad 9"}, {106, "Multiply"}, {107, "+"}, {108, "SEPARATOR"}, {109, "-"}, {189, "-"},
        {110, "."}, {190, "."}, {111, "/"}, {112, "F1"}, {123, "F12"}, {135, "F24"}, {144, "NUM LOCK"},
        {145, "SCROLL LOCK"}, {186, ";"}, {187, "="}, {188, ","}, {192, "~"}, {219, "["}, {220, "\\"},
        {221, "]"}, {222, "\""},
        // every key a hotkey field takes has a name: a caption "CTRL+" named nothing
        {8, "BACKSPACE"}, {9, "TAB"}, {13, "ENTER"}, {27, "ESC"}, {32, "SPACE"}, {44, "PRINT SCREEN"},
        {46, "DEL"}, {93, "APPS"}, {191, "/"},
        // keys no hotkey field takes
        {91, ""}, {136, ""}, {0xFFFF, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyDisplayName(c.key), c.name) << c.key;
}

TEST(HotkeyConversions, ControlWordCarriesModifiersHighAndKeyLow) {
    EXPECT_EQ(ToControlValue(kDefaultCallUpHotkey), 0x02C0);
    EXPECT_EQ(FromControlValue(0x0641), (HotkeyCode{0x41, 0x06}));
    EXPECT_EQ(FromControlValue(ToControlValue({0x70, 0x0B})), (HotkeyCode{0x70, 0x0B}));
    // only the low bytes travel through the control
    EXPECT_EQ(ToControlValue({0x1234, 0x0102}), 0x0234);
}
