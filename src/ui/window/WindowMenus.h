#pragma once
// The main window's menus and the dialogs they open: the menu bar, a cell's
// and a page tab's menus, the search services' menu. Each runs with
// auto-hide held off; afterwards the cells ask afresh whether the pointer is
// over them, as a menu or dialog took it and they never heard it leave.
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPoint>
#include <functional>

namespace varnholm {

class CellButton;
class Launcher;
class PictureButton;
class TimedRunListDialog;

class WindowMenus : public QObject {
public:
    // `window` owns the menus and dialogs; `afterModal` runs when each has closed.
    WindowMenus(QWidget& window, Launcher& core, std::function<void()> afterModal);

    // `checkForUpdate` is what 检查更新 asks for.
    void FillMenuBar(QMenuBar& bar, std::function<void()> checkForUpdate);
    // Opened by the keyboard (the menu key, Shift+F10), a menu starts on its
    // first item, so that a screen reader reads it and the keys go on from there.
    void ShowCellMenu(CellButton* button, QPoint at, bool byKeyboard);
    void ShowTabMenu(int tabIndex, QPoint at, bool byKeyboard);
    void ShowSearchMenu(PictureButton& logo, bool byKeyboard);
    // The settings files were read again: an open timed-run list shows them as they are now.
    void RefreshTimedRunList();

private:
    int RunModal(QDialog& dialog);
    void RunMenu(QMenu& menu, QPoint at, bool byKeyboard);
    void OnHotkeySettings();
    void OnOptions();
    void OnAbout();
    void OnTimedRuns();
    void ModifyCell();
    void LinkSite();
    void AddApplication();

    QWidget& window_;
    std::function<void()> afterModal_;
    Launcher& core_;
    TimedRunListDialog* timedRunList_ = nullptr;  // while the list is open
};

}  // namespace varnholm
