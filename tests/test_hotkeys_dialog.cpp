// The call-up hotkey dialog and its hotkey field.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "hotkeys/CHotkeysDlg.h"

using namespace varnholm;
using namespace varnholm::testing;

TEST(HotkeyField, CapturesOneKeyWithModifiersAsTheControlWord) {
    HotkeyEdit edit;
    edit.setValue(ToControlValue(kDefaultCallUpHotkey));
    EXPECT_EQ(edit.text(), "CTRL+~");
    Key(&edit, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(edit.value(), 0x02C0);  // a modifier alone changes nothing yet
    Key(&edit, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.value(), 0x0341);
    EXPECT_EQ(edit.text(), "SHIFT+CTRL+A");
    Key(&edit, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(FromControlValue(edit.value()), (HotkeyCode{0x74, 0x04}));
    Key(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.value(), 0);
    EXPECT_EQ(edit.text(), "无");
}

