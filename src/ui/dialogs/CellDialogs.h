#pragma once
// The small dialogs of the cell and tab menus. Each takes its data in and
// gives it back; the core applies it.
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>

#include "ui/dialogs/CallUpHotkeyDialog.h"
#include "board/HotkeyCode.h"

namespace varnholm {

// "修改快捷方式": edits a cell's title, target (with file and folder browsing) and hotkey.
class ModifyCellDialog : public QDialog {
    Q_OBJECT
public:
    ModifyCellDialog(const std::string& title, const std::string& target, HotkeyCode hotkey, QWidget* parent);
    std::string title() const { return titleEdit_->text().toStdString(); }
    std::string target() const { return targetEdit_->text().toStdString(); }
    HotkeyCode hotkey() const { return FromControlValue(hotkeyEdit_->value()); }
    QLineEdit* titleEdit() const { return titleEdit_; }
    QLineEdit* targetEdit() const { return targetEdit_; }
    HotkeyEdit* hotkeyEdit() const { return hotkeyEdit_; }

    // Asked on OK for a target that was changed: false keeps the dialog open (it has said why).
    std::function<bool(const std::string& target)> checkTarget;
    void accept() override;

    // Where the browse buttons get their paths; tests answer without a file dialog.
    std::function<QString()> pickFile;
    std::function<QString()> pickFolder;

private:
    QLineEdit* titleEdit_;
    QLineEdit* targetEdit_;
    HotkeyEdit* hotkeyEdit_;
    std::string originalTarget_;
};

// "关联网址": links a cell to a web address, with the "http://" and "www." helpers.
class LinkSiteDialog : public QDialog {
    Q_OBJECT
public:
    explicit LinkSiteDialog(QWidget* parent);
    std::string siteTitle() const { return titleEdit_->text().toStdString(); }
    std::string siteAddress() const { return addressEdit_->text().toStdString(); }
    QLineEdit* titleEdit() const { return titleEdit_; }
    QLineEdit* addressEdit() const { return addressEdit_; }
    void ClickHttp();
    void ClickWww();

private:
    QLineEdit* titleEdit_;
    QLineEdit* addressEdit_;
};

// "修改标题": names one page.
class PageTitleDialog : public QDialog {
    Q_OBJECT
public:
    PageTitleDialog(const std::string& title, QWidget* parent);
    std::string pageTitleText() const { return edit_->text().toStdString(); }
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

// The file and folder pickers of the link commands and the modify dialog.
QString PickFile(QWidget* parent);
QString PickFolder(QWidget* parent);

}  // namespace varnholm
