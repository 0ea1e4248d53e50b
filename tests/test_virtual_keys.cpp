// Virtual-key codes to the X server's keys, and the board's key table.
#include <gtest/gtest.h>

#include "app/WindowBehaviour.h"
#include "hotkeys/HotkeyCode.h"
#include "hotkeys/VirtualKeys.h"

using namespace varnholm;

TEST(VirtualKeys, LettersAndPunctuationByPlaceOtherKeysByKeysym) {
    EXPECT_EQ(PositionalKeycode('Q'), 24);
    EXPECT_EQ(PositionalKeycode('A'), 38);
    EXPECT_EQ(PositionalKeycode(0xC0), 49);  // the key left of 1
    EXPECT_EQ(PositionalKeycode(0xBF), 61);
    EXPECT_EQ(PositionalKeycode(0x70), std::nullopt);
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        const auto code = PositionalKeycode(KeyForSlot(slot));
        ASSERT_TRUE(code) << slot;
        EXPECT_EQ(VirtualKeyAtKeycode(*code), KeyForSlot(slot));
    }
    EXPECT_EQ(KeysymForVirtualKey(0x70), 0xFFBEu);  // F1
    EXPECT_EQ(KeysymForVirtualKey(0x87), 0xFFD5u);  // F24
    EXPECT_EQ(KeysymForVirtualKey(0x65), 0xFFB5u);  // KP_5
    EXPECT_EQ(KeysymForVirtualKey('N'), static_cast<std::uint32_t>('n'));
    EXPECT_EQ(KeysymForVirtualKey(0x07), std::nullopt);
    EXPECT_EQ(XModifiersFor(kRegControl | kRegAlt), kXControl | kXMod1);
    EXPECT_EQ(XModifiersFor(kRegShift), kXShift);
}

