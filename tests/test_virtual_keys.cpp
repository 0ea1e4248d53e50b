// Virtual-key codes to the X server's keys, and the board's key table.
#include <gtest/gtest.h>

#include <set>

#include "app/WindowBehaviour.h"
#include "board/Board.h"
#include "board/BoardKeys.h"
#include "board/HotkeyCode.h"
#include "platform/linux/VirtualKeys.h"

using namespace varnholm;

TEST(VirtualKeys, LettersAndPunctuationByPlaceOtherKeysByKeysym) {
    EXPECT_EQ(PositionalKeycode('Q'), 24);
    EXPECT_EQ(PositionalKeycode('A'), 38);
    EXPECT_EQ(PositionalKeycode(0xC0), 49);  // the key left of 1
    EXPECT_EQ(PositionalKeycode(0xBF), 61);
    EXPECT_EQ(PositionalKeycode(0x70), std::nullopt);
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        const auto code = PositionalKeycode(kBoardKeys[slot].virtualKeyCode);
        ASSERT_TRUE(code) << slot;
        EXPECT_EQ(VirtualKeyAtKeycode(*code), kBoardKeys[slot].virtualKeyCode);
    }
    EXPECT_EQ(KeysymForVirtualKey(0x70), 0xFFBEu);  // F1
    EXPECT_EQ(KeysymForVirtualKey(0x87), 0xFFD5u);  // F24
    EXPECT_EQ(KeysymForVirtualKey(0x65), 0xFFB5u);  // KP_5
    EXPECT_EQ(KeysymForVirtualKey('N'), static_cast<std::uint32_t>('n'));
    EXPECT_EQ(KeysymForVirtualKey(0x07), std::nullopt);
    EXPECT_EQ(XModifiersFor(kRegControl | kRegAlt), kXControl | kXMod1);
    EXPECT_EQ(XModifiersFor(kRegShift), kXShift);
}


TEST(BoardKeys, OneKeyPerSlotInEveryColumn) {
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
    EXPECT_EQ(kBoardKeys[12].evdevCode, 30);
    EXPECT_EQ(kBoardKeys[24].evdevCode, 44);
    EXPECT_EQ(KeyDisplayName(0x4F), "O ");
    EXPECT_EQ(KeyDisplayName(0xBF), "");
}
