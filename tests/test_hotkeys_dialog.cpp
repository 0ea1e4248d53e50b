// The call-up hotkey dialog and its hotkey field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <vector>

#include "GuiTestSupport.h"
#include "ui/dialogs/CallUpHotkeyDialog.h"

using namespace varnholm;
using namespace varnholm::testing;

// One field takes each key press in turn, so every check builds on the value the previous press
// left.
TEST(HotkeyField, CapturesOneKeyWithModifiersAsTheControlWord) {
    HotkeyEdit edit;
    edit.setValue(ToControlValue(kDefaultCallUpHotkey));
    EXPECT_EQ(edit.text(), "CTRL+~");
    Key(&edit, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(edit.value(), 0x02C0);  // a modifier alone changes nothing yet
    Key(&edit, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // SHIFT 0x01 and CTRL 0x02 make 0x03 in the high byte, and A is 0x41 in the low one.
    EXPECT_EQ(edit.value(), 0x0341);
    EXPECT_EQ(edit.text(), "SHIFT+CTRL+A");
    Key(&edit, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(FromControlValue(edit.value()), (HotkeyCode{0x74, 0x04}));
    // Backspace without modifiers clears the field to 0 instead of being captured as a key.
    Key(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.value(), 0);
    EXPECT_EQ(edit.text(), "无");
}

// The refusal replaces only the displayed text; value() still returns the earlier hotkey, so text
// and value differ until the next accepted combination.
TEST(HotkeyField, ASuperCombinationIsRefusedInWordsAndKeepsTheValue) {
    HotkeyEdit edit;
    edit.setValue(ToControlValue(kDefaultCallUpHotkey));
    Key(&edit, Qt::Key_Super_L, Qt::MetaModifier);
    Key(&edit, Qt::Key_K, Qt::MetaModifier);
    EXPECT_EQ(edit.text(), kSuperRefused);
    EXPECT_EQ(edit.value(), ToControlValue(kDefaultCallUpHotkey));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Super_L, Qt::NoModifier);
    QApplication::sendEvent(&edit, &release);
    EXPECT_EQ(edit.text(), kSuperRefused);  // still readable once the keys are let go
    Key(&edit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "CTRL+K");
}


TEST(HotkeyDialog, EnterIsOkEscIsCancelAndTabMovesOn) {
    for (const bool enter : {true, false}) {
        std::vector<HotkeyCode> applied;
        QWidget owner;
        // Declared after its owner so that it is destroyed first; a Qt parent deletes the children
        // it still has, and this dialog lives on the stack.
        CallUpHotkeyDialog dialog(kDefaultCallUpHotkey, [&](HotkeyCode code) { applied.push_back(code); }, &owner);
        dialog.show();
        // Qt gives a widget keyboard focus only inside the active window, so this comes before
        // setFocus.
        QApplication::setActiveWindow(&dialog);
        dialog.edit()->setFocus();
        Key(dialog.edit(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        Key(dialog.edit(), Qt::Key_Space);  // alone, no hotkey: the field keeps what it has
        EXPECT_EQ(dialog.hotkey(), (HotkeyCode{0x41, 0x06}));
        Key(dialog.edit(), enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), enter ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        // Enter must pass the hotkey on exactly once, and Esc must not call the callback at all.
        const std::vector<HotkeyCode> expected = enter ? std::vector<HotkeyCode>{{0x41, 0x06}} : std::vector<HotkeyCode>{};
        EXPECT_EQ(applied, expected);
    }

    QWidget owner;
    // No callback is needed here, as the dialog is never accepted.
    CallUpHotkeyDialog dialog(kDefaultCallUpHotkey, nullptr, &owner);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edit()->setFocus();
    Key(dialog.edit(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), dialog.edit());
    // Tab must move the focus without being captured as a hotkey.
    EXPECT_EQ(dialog.hotkey(), kDefaultCallUpHotkey);
    EXPECT_TRUE(dialog.isVisible());
}
