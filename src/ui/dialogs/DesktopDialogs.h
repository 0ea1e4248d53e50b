#pragma once
// The options dialog, the About box, the tray icon and the search row's pictures.
#include <QCheckBox>
#include <QDialog>
#include <utility>
#include <vector>

#include "board/OptionTable.h"
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <array>
#include <functional>

#include "board/Board.h"

namespace varnholm {

// "选项": sets the four options of the table (添加到右键菜单 hidden).
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(const Options& options, QWidget* parent);
    Options options() const;
    // The boxes in the dialog's order (the order of the option table).
    QCheckBox* box(int index) const { return boxes_.at(index).second; }

private:
    Options options_;
    std::vector<std::pair<const OptionField*, QCheckBox*>> boxes_;
};

// About: names the program, its home page and the contact address (copied by a click).
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
    QLabel* contactLink() const { return contact_; }

private:
    QLabel* contact_;
};

// The tray icon: a double click toggles the window, the menu shows, checks, exits.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> toggle, checkUpdate, exit;
    };
    TrayIcon(const QIcon& icon, Commands commands, QObject* parent);
    // False where the desktop has no tray: the program runs on without one.
    bool AddToTray();
    void RemoveFromTray();
    bool present() const { return present_; }
    QMenu* menu() { return &menu_; }
    QSystemTrayIcon* icon() { return &tray_; }

private:
    QSystemTrayIcon tray_;
    QMenu menu_;
    bool present_ = false;
};

}  // namespace varnholm
