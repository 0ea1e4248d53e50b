#include "ui/dialogs/CallUpHotkeyDialog.h"

#include <QDialogButtonBox>
#include <QAccessible>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/QtKeys.h"
#include "ui/dialogs/FieldLabel.h"

namespace varnholm {
namespace {

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

bool IsDialogKey(const QKeyEvent& e) {
    const int key = e.key();
    const std::uint16_t modifiers = HotkeyModifiersOf(e.modifiers());
    if (key == Qt::Key_Backtab && modifiers == kModShift) return true;
    return modifiers == 0 &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab || key == Qt::Key_Space);
}

}  // namespace

HotkeyEdit::HotkeyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    ShowText({});
}

void HotkeyEdit::setValue(std::uint16_t word) {
    value_ = word;
    const HotkeyCode code = FromControlValue(word);
    ShowText(code);
}

void HotkeyEdit::ShowText(HotkeyCode code) {
    const std::string text = HotkeyDisplayText(code);
    setText(text.empty() ? QString("无") : QString::fromStdString(text));
}

bool HotkeyEdit::event(QEvent* e) {
    // Tab with a modifier is a hotkey like any other; alone it moves on.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !IsDialogKey(*key)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void HotkeyEdit::keyPressEvent(QKeyEvent* e) {
    if (IsDialogKey(*e)) {
        e->ignore();  // on to the dialog: Enter is OK, Esc is Cancel
        return;
    }
    const std::uint16_t modifiers = HotkeyModifiersOf(e->modifiers());
    if (IsModifierKey(e->key())) {
        if (!refused_) ShowText({0, modifiers});  // shows the modifiers held so far
        return;
    }
    refused_ = false;
    if (e->modifiers() & Qt::MetaModifier) {
        // The files keep Shift, Ctrl and Alt only: a Super combination could not be saved or grabbed.
        refused_ = true;
        setText(kSuperRefused);
        Announce();
        return;
    }
    if (modifiers == 0 && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)) {
        setValue(0);
        Announce();
        return;
    }
    const std::uint16_t key = VirtualKeyOf(*e);
    if (key == 0 || e->key() == Qt::Key_Menu) return;  // the menu key opens the field's menu, no hotkey
    setValue(ToControlValue({key, modifiers}));
    Announce();
}

// A screen reader speaks a change of the focused field's name, not of a
// read-only text: the name carries what was just recorded, after the label's words.
void HotkeyEdit::Announce() {
    if (!labelName_) {
        QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this);
        labelName_ = self ? self->text(QAccessible::Name) : QString();
    }
    setAccessibleName(*labelName_ + " " + text());
}

void HotkeyEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    grabKeyboard();
}

void HotkeyEdit::focusOutEvent(QFocusEvent* e) {
    releaseKeyboard();
    QLineEdit::focusOutEvent(e);
}

void HotkeyEdit::hideEvent(QHideEvent* e) {
    releaseKeyboard();
    QLineEdit::hideEvent(e);
}

void HotkeyEdit::keyReleaseEvent(QKeyEvent* e) {
    if (IsModifierKey(e->key()) && !refused_) setValue(value_);  // back to the stored hotkey
}

CallUpHotkeyDialog::CallUpHotkeyDialog(HotkeyCode current, std::function<void(HotkeyCode)> onOk, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("快捷键设置");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("界面呼出"), 0, 0, 1, 2);
    edit_ = new HotkeyEdit(this);
    edit_->setObjectName("hotkeyEdit");
    layout->addWidget(FieldLabel("热键：", edit_), 1, 0);
    edit_->setValue(ToControlValue(current));
    layout->addWidget(edit_, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this, onOk = std::move(onOk)] {
        if (onOk) onOk(hotkey());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 2, 0, 1, 2);
    edit_->setFocus();
}

}  // namespace varnholm
