// Virtual-key codes to the X server's keys, and the board's key table.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/WindowBehaviour.h"
#include "board/Board.h"
#include "board/BoardKeys.h"
#include "board/OtherKeys.h"
#include "board/HotkeyCode.h"
#include "platform/linux/VirtualKeys.h"
#include "app/Bindings.h"
#include "common/Text.h"

using namespace varnholm;

TEST(VirtualKeys, LettersAndPunctuationByPlaceOtherKeysByKeysym) {
    // An X keycode is the evdev code plus 8: Q is 16 and gives 24, A is 30 and gives 38.
    EXPECT_EQ(PositionalKeycode('Q'), 24);
    EXPECT_EQ(PositionalKeycode('A'), 38);
    EXPECT_EQ(PositionalKeycode(0xC0), 49);  // the key left of 1
    EXPECT_EQ(PositionalKeycode(0xBF), 61);
    // F1 has no place in this table; function keys are found by keysym instead, as checked below.
    EXPECT_EQ(PositionalKeycode(0x70), std::nullopt);
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        const auto code = PositionalKeycode(kBoardKeys[slot].virtualKeyCode);
        // Stops the test on a missing code, because the next line dereferences it. Each board key
        // must come back from its keycode as the same virtual key.
        ASSERT_TRUE(code) << slot;
        EXPECT_EQ(VirtualKeyAtKeycode(*code), kBoardKeys[slot].virtualKeyCode);
    }
    EXPECT_EQ(KeysymForVirtualKey(0x70), 0xFFBEu);  // F1
    // The function keys run in step in both tables: 0x87 is 0x17 above F1's 0x70, and 0xFFBE plus
    // 0x17 is 0xFFD5.
    EXPECT_EQ(KeysymForVirtualKey(0x87), 0xFFD5u);  // F24
    EXPECT_EQ(KeysymForVirtualKey(0x65), 0xFFB5u);  // KP_5
    // Virtual-key codes use the capital letter, keysyms the small one for the unshifted key.
    EXPECT_EQ(KeysymForVirtualKey('N'), static_cast<std::uint32_t>('n'));
    // An unknown code gives no value at all, not a keysym of 0.
    EXPECT_EQ(KeysymForVirtualKey(0x07), std::nullopt);
    EXPECT_EQ(XModifiersFor(kModCtrl | kModAlt), kXControl | kXMod1);
    EXPECT_EQ(XModifiersFor(kModShift), kXShift);
}


TEST(BoardKeys, OneKeyPerSlotInEveryColumn) {
    // A set drops duplicates, so a column that names one key twice ends up with fewer than 34
    // entries.
    std::set<int> keys, places, keysyms, qtKeys;
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        const BoardKey& key = kBoardKeys[slot];
        keys.insert(key.virtualKeyCode);
        places.insert(key.evdevCode);
        keysyms.insert(static_cast<int>(key.keysym));
        qtKeys.insert(key.qtKey);
        EXPECT_EQ(SlotForKey(key.virtualKeyCode), slot);
        EXPECT_EQ(SlotLabel(slot), key.label);
        EXPECT_EQ(KeyDisplayName(key.virtualKeyCode), key.hotkeyName);
    }
    for (const auto* column : {&keys, &places, &keysyms, &qtKeys}) EXPECT_EQ(column->size(), 34u);
    // the rows of a keyboard: Q, A and Z start them, one key to the right each row
    EXPECT_EQ(kBoardKeys[0].evdevCode, 16);
    // The rows hold 12, 12 and 10 keys, so A starts at slot 12 and Z at slot 24, and the total is
    // 34.
    EXPECT_EQ(kBoardKeys[12].evdevCode, 30);
    EXPECT_EQ(kBoardKeys[24].evdevCode, 44);
    // The blank after the O belongs to the name and must be kept.
    EXPECT_EQ(KeyDisplayName(0x4F), "O ");
    EXPECT_EQ(KeyDisplayName(0xBF), "/");
}

TEST(VirtualKeys, EveryBoardKeyAndTheUsualOthersHaveAnXkbName) {
    for (int slot = 0; slot < kSlotsPerPage; ++slot)
        EXPECT_FALSE(XkbKeyName(kBoardKeys[slot].virtualKeyCode).empty()) << kBoardKeys[slot].label;
    struct Case { std::uint16_t vk; const char* name; };
    // Names follow X's own spelling, so 0x21, Page Up, is Prior. A code without a name gives an
    // empty string, which BindingLines reports instead of writing a binding.
    const Case cases[] = {{'N', "n"}, {0xDB, "bracketleft"}, {0xDE, "apostrophe"}, {0xC0, "grave"}, {0x70, "F1"},
                          {0x87, "F24"}, {0x31, "1"}, {0x21, "Prior"}, {0x2E, "Delete"}, {0x65, "KP_5"},
                          {0x6B, "KP_Add"}, {0x07, ""}};
    for (const Case& c : cases) EXPECT_EQ(XkbKeyName(c.vk), c.name) << c.vk;
}

TEST(Bindings, TheCallUpAndEveryHotkeyCellInEachCompositorsWords) {
    Board board;
    // A hotkey is the virtual key followed by its modifiers; a cell's last number is the id that
    // --open passes on.
    board.callUpHotkey = {0xC0, kModCtrl};
    board.functionRow[0] = {"/bin/true", "FILE", "工具", {'N', kModCtrl | kModShift}, 1000};
    // The line break in the title must become a space, since the title goes into a # comment: a
    // raw break would end the comment and leave the rest as a line of configuration.
    board.GridCell(3, 0) = {"/bin/true", "FILE", "第\n二行", {0xDB, kModAlt}, 2040};
    // A hotkey of {0, 0} means none, so this cell gets no line although it has a command.
    board.GridCell(3, 1) = {"/bin/true", "FILE", "no hotkey", {0, 0}, 0};
    board.GridCell(4, 1) = {"", "FILE", "", {'W', kModAlt}, 2041};  // emptied: no binding
    // The space in the path forces the quotes expected below; the plain path used for hyprland
    // stays bare.
    const std::string program = "/opt/my tools/varnholm";
    // Compares the whole text, which also fixes the order: call-up first, then the function row,
    // then the grid.
    EXPECT_EQ(BindingLines(board, "sway", program),
              "# Ombrel Varnholm: the call-up and the cell hotkeys (varnholm --print-bindings sway)\n"
              "# 呼出/隐藏 Ombrel\n"
              "bindsym Ctrl+grave exec '/opt/my tools/varnholm' --toggle\n"
              "# F1 工具\n"
              "bindsym Ctrl+Shift+n exec '/opt/my tools/varnholm' --open 1000\n"
              "# 3:Q 第 二行\n"
              "bindsym Mod1+bracketleft exec '/opt/my tools/varnholm' --open 2040\n");
    const std::string hyprland = BindingLines(board, "hyprland", "/usr/bin/varnholm");
    EXPECT_NE(hyprland.find("bind = CTRL SHIFT, n, exec, /usr/bin/varnholm --open 1000\n"), std::string::npos) << hyprland;
    EXPECT_NE(hyprland.find("bind = CTRL, grave, exec, /usr/bin/varnholm --toggle\n"), std::string::npos) << hyprland;
    board.callUpHotkey = {0x07, kModCtrl};  // a key without a name is said, not written
    EXPECT_NE(BindingLines(board, "i3", "varnholm").find("# 呼出/隐藏 Ombrel: its key has no name here"),
              std::string::npos);
    // A single quote cannot stand inside single quotes in a shell, so the word is closed, an
    // escaped quote added and the word opened again.
    EXPECT_EQ(ShellWord("it's"), "'it'\\''s'");
}

// The two key tables together: a code, a place or a Qt key names one key only,
// and every key X has a symbol for can be written in a desktop's binding.
TEST(KeyTables, EachCodePlaceAndQtKeyNamesOneKey) {
    // These sets are shared by both tables, so a key of one that collides with a key of the other
    // fails as well.
    std::set<std::uint16_t> codes;
    std::set<std::uint8_t> places;
    // The same Qt key may occur twice, once on the keypad and once off it; the flag keeps those
    // two apart.
    std::set<std::pair<int, bool>> qtKeys;  // with the keypad or without
    const auto take = [&](std::uint16_t code, std::uint8_t place, std::vector<int> qt, bool keypad, std::uint32_t keysym,
                          std::string_view xkbName) {
        EXPECT_TRUE(codes.insert(code).second) << "code " << code;
        // A place of 0 stands for none and may repeat, so it is left out of the check. The same
        // holds for a Qt key of 0 below.
        if (place != 0) {
            EXPECT_TRUE(places.insert(place).second) << "place " << int(place);
        }
        for (int q : qt) {
            if (q != 0) {
                EXPECT_TRUE(qtKeys.insert({q, keypad}).second) << "Qt key " << q;
            }
        }
        // Both or neither: a keysym without a name could not be written in a binding, and a name
        // without a keysym would have no symbol behind it.
        EXPECT_EQ(keysym != 0, !xkbName.empty()) << "code " << code;
    };
    for (const BoardKey& k : kBoardKeys)
        take(k.virtualKeyCode, k.evdevCode, {k.qtKey, k.shiftedQtKey}, false, k.keysym, k.xkbName);
    for (const OtherKey& k : kOtherKeys)
        take(k.virtualKeyCode, k.evdevCode, {k.qtKey, k.otherQtKey}, k.keypad, k.keysym, k.xkbName);
}
