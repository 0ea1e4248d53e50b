#pragma once
// The call-up hotkey dialog and the hotkey field it uses.
#include <QDialog>
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <optional>

#include "board/HotkeyCode.h"

namespace varnholm {

// Captures one key with Shift / Ctrl / Alt, as the control word of a hotkey
// field (modifiers in the high byte, key in the low byte). Backspace or
// Delete alone empties it. Enter, Esc, Tab and Space alone belong to the
// dialog (OK, Cancel, the next field), so the field is no keyboard trap.
class HotkeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HotkeyEdit(QWidget* parent = nullptr);
    std::uint16_t value() const { return value_; }
    void setValue(std::uint16_t word);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    // While it records, the field takes the whole keyboard: a combination the
    // desktop or another program holds reaches it too, and is then reported taken.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowText(HotkeyCode code);
    void Announce();
    std::uint16_t value_ = 0;
    std::optional<QString> labelName_;  // the field's name before the first announcement
    bool refused_ = false;  // the refusal stays readable until the next key
};

inline constexpr const char* kSuperRefused = "不支持 Win 键，请用 Ctrl、Alt 或 Shift 组合";

class CallUpHotkeyDialog : public QDialog {
    Q_OBJECT
public:
    // `onOk` runs while the dialog is still open, so its messages show over it.
    CallUpHotkeyDialog(HotkeyCode current, std::function<void(HotkeyCode)> onOk, QWidget* parent);
    HotkeyCode hotkey() const { return FromControlValue(edit_->value()); }
    HotkeyEdit* edit() const { return edit_; }

private:
    HotkeyEdit* edit_;
};

}  // namespace varnholm
