/*
 * Fills the menu bar and runs the cell, tab and search menus and the dialogs behind them, turning
 * what the user picks into calls of the core. Menus and dialogs live on the stack of the method
 * that opens them, which waits in a nested event loop until they close. RunModal and RunMenu wrap
 * that wait in the core's Modal and then call afterModal_. An item chosen in a popup menu runs its
 * handler before the menu's exec returns, so a dialog opened from it nests one Modal inside
 * another.
 */
#include "ui/window/WindowMenus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <optional>
#include <utility>

#include "app/Launcher.h"
#include "desktop/WebSearch.h"
#include "ui/cells/CellButton.h"
#include "ui/cells/CellIcons.h"
#include "ui/cells/MenuPictures.h"
#include "ui/dialogs/ApplicationPicker.h"
#include "ui/dialogs/CallUpHotkeyDialog.h"
#include "ui/dialogs/CellDialogs.h"
#include "ui/dialogs/DesktopDialogs.h"
#include "ui/dialogs/GuideDialog.h"
#include "ui/dialogs/TimedRunDialogs.h"
#include "ui/window/PictureButton.h"

namespace varnholm {

// The window is the parent and so deletes this object; window_ therefore stays valid for as long
// as the menus exist.
WindowMenus::WindowMenus(QWidget& window, Launcher& core, std::function<void()> afterModal)
    : QObject(&window), window_(window), afterModal_(std::move(afterModal)), core_(core) {}

void WindowMenus::FillMenuBar(QMenuBar& bar, std::function<void()> checkForUpdate) {
    auto add = [this](QMenu* menu, const QString& text, auto handler) {
        connect(menu->addAction(text), &QAction::triggered, this, handler);
    };
    bar.setAccessibleName("菜单栏");
    QMenu* file = bar.addMenu("文件");
    add(file, "保存", [this] { core_.SaveCommand(); });
    file->addSeparator();
    add(file, "退出", [this] { core_.ExitCommand(); });
    QMenu* settings = bar.addMenu("设置");
    add(settings, "快捷键设置", [this] { OnHotkeySettings(); });
    add(settings, "选项", [this] { OnOptions(); });
    QMenu* tools = bar.addMenu("小工具");
    add(tools, "定时运行", [this] { OnTimedRuns(); });
    QMenu* help = bar.addMenu("帮助");
    add(help, "使用说明", [this] {
        GuideDialog dialog(&window_);
        RunModal(dialog);
    });
    // The function is moved into the slot, because the parameter itself is gone once FillMenuBar
    // returns, long before the item can be chosen.
    add(help, "检查更新 (请确保已连接互联网)", [check = std::move(checkForUpdate)] { check(); });
    add(help, "官方网站", [this] { core_.OpenHomePage(); });
    add(help, "关于", [this] { OnAbout(); });
}

// The new hotkey reaches the core through the callback, not through the dialog's result, so the
// result of RunModal is dropped.
void WindowMenus::OnHotkeySettings() {
    CallUpHotkeyDialog dialog(core_.board().callUpHotkey, [this](HotkeyCode code) { core_.ApplyCallUpHotkey(code); },
                              &window_);
    RunModal(dialog);
}

void WindowMenus::OnOptions() {
    OptionsDialog dialog(core_.board().options, &window_);
    if (RunModal(dialog) == QDialog::Accepted) core_.ApplyOptions(dialog.options());
}

void WindowMenus::OnAbout() {
    AboutDialog dialog(&window_);
    RunModal(dialog);
}

// timedRunList_ points at a dialog on this stack frame, so it is set only while the dialog runs
// and goes back to null before the core confirms the runs. In between, RefreshTimedRunList can
// reach the open list; at other times it does nothing.
void WindowMenus::OnTimedRuns() {
    TimedRunListDialog dialog(core_, core_.messages(), &window_);
    timedRunList_ = &dialog;
    const int answer = RunModal(dialog);
    timedRunList_ = nullptr;
    if (answer == QDialog::Accepted) core_.ConfirmTimedRuns();
}

void WindowMenus::RefreshTimedRunList() {
    if (timedRunList_) timedRunList_->Refresh();
}

void WindowMenus::ShowSearchMenu(PictureButton& logo, bool byKeyboard) {
    QMenu menu(&window_);
    const auto& services = SearchServices();
    for (int i = 0; i < kSearchServiceCount; ++i) {
        QAction* action = menu.addAction(QIcon(SearchLogo(i, 19, 19)), services[i].name);
        // The reference to the logo is good here because the slot runs while ShowSearchMenu is
        // still waiting in RunMenu. The index is copied, since the loop variable has moved on by
        // then. The menu shows each logo at 19 by 19, the button at its own size.
        connect(action, &QAction::triggered, this, [this, i, &logo] {
            core_.ChooseSearchService(i);
            logo.setPixmap(SearchLogo(i, logo.width(), logo.height()));
        });
    }
    RunMenu(menu, logo.mapToGlobal(QPoint(0, logo.height())), byKeyboard);
}

void WindowMenus::ShowCellMenu(CellButton* button, QPoint at, bool byKeyboard) {
    // This must come first: it is the only call that tells the core which cell is meant. The
    // commands below, and ModifyCell, LinkFile and the rest, pass no cell.
    const Launcher::CellMenu state = core_.OpenCellMenu(button->ref());
    QMenu menu(&window_);
    // Items with nothing to act on (an empty cell's cut, copy, clear and
    // folder; a paste with nothing taken) are greyed out, and a screen reader says so.
    // (A plain loop over a table: the slot keeps its own copies of the
    // command and the flag, and refers to no frame that is gone when it runs.)
    struct Item {
        const char* text;
        bool applies;
        void (Launcher::*command)();
        std::optional<MenuPicture> picture;
    };
    const auto add = [&menu, core = &core_](const Item& item) {
        QAction* action = menu.addAction(item.text);
        if (item.picture) action->setIcon(MenuIcon(*item.picture));
        action->setEnabled(item.applies);
        QObject::connect(action, &QAction::triggered, &menu, [core, applies = item.applies, command = item.command] {
            if (applies) (core->*command)();
        });
        return action;
    };
    // On an empty cell it fills the cell: the same dialog, empty.
    QAction* modify = menu.addAction("修改资料和热键");
    connect(modify, &QAction::triggered, this, [this] { ModifyCell(); });
    menu.setDefaultAction(modify);
    add({"剪切", state.cellInUse, &Launcher::CutCell, MenuPicture::Cut});
    add({"复制", state.cellInUse, &Launcher::CopyCellCommand, MenuPicture::Copy});
    add({"粘贴", state.canPaste, &Launcher::PasteCell, MenuPicture::Paste});
    add({"清除", state.cellInUse, &Launcher::ClearCellCommand, MenuPicture::Clear});
    menu.addSeparator();
    QAction* linkFile = menu.addAction(MenuIcon(MenuPicture::LinkFile), "关联文件");
    connect(linkFile, &QAction::triggered, this, [this] {
        // The picker returns a path and not a QDialog, so it goes through Modal directly;
        // afterModal_ still runs once, when RunMenu ends. An empty path links nothing.
        const QString path = core_.Modal([this] { return PickFile(&window_); });
        if (!path.isEmpty()) core_.LinkFile(path.toStdString());
    });
    QAction* linkFolder = menu.addAction(MenuIcon(MenuPicture::LinkFolder), "关联目录");
    connect(linkFolder, &QAction::triggered, this, [this] {
        const QString path = core_.Modal([this] { return PickFolder(&window_); });
        if (!path.isEmpty()) core_.LinkFolder(path.toStdString());
    });
    QAction* linkSite = menu.addAction(MenuIcon(MenuPicture::LinkSite), "关联网址");
    connect(linkSite, &QAction::triggered, this, &WindowMenus::LinkSite);
    QAction* addApplication = menu.addAction(QIcon::fromTheme("application-x-executable"), "添加应用程序");
    connect(addApplication, &QAction::triggered, this, &WindowMenus::AddApplication);
    menu.addSeparator();
    add({"进入所在目录", state.cellInUse, &Launcher::OpenContainingFolder, std::nullopt});
    RunMenu(menu, at, byKeyboard);
}

void WindowMenus::ModifyCell() {
    const Launcher::CellEdit cell = core_.CellForEditing();
    ModifyCellDialog dialog(cell.title, cell.target, cell.hotkey, &window_);
    // Set before the dialog runs, so that it can ask the core about a target while it is still
    // open.
    dialog.checkTarget = [this](const std::string& target) { return core_.AcceptableTarget(target); };
    if (RunModal(dialog) == QDialog::Accepted) core_.ModifyCell({dialog.title(), dialog.target(), dialog.hotkey()});
}

void WindowMenus::AddApplication() {
    ApplicationPicker dialog([this](const std::string& query) { return core_.FindApplications(query); }, &window_);
    // Accepting with no application chosen links nothing.
    if (RunModal(dialog) == QDialog::Accepted)
        if (const std::optional<FoundItem> app = dialog.chosen()) core_.LinkApplication(*app);
}

void WindowMenus::LinkSite() {
    LinkSiteDialog dialog(&window_);
    if (RunModal(dialog) == QDialog::Accepted) core_.LinkSite(dialog.siteTitle(), dialog.siteAddress());
}

void WindowMenus::ShowTabMenu(int index, QPoint at, bool byKeyboard) {
    QMenu menu(&window_);
    QAction* edit = menu.addAction("修改标题");
    connect(edit, &QAction::triggered, this, [this, index] {
        // Titles are indexed from 0 but pages are numbered from 1: the first tab, index 0, edits
        // pageTitles[0] and sets the title of page 1.
        PageTitleDialog dialog(core_.board().pageTitles[index], &window_);
        if (RunModal(dialog) == QDialog::Accepted) core_.SetPageTitle(index + 1, dialog.pageTitleText());
    });
    RunMenu(menu, at, byKeyboard);
}

// The result is held over afterModal_, so callers apply an accepted dialog's values only after
// that callback has run.
int WindowMenus::RunModal(QDialog& dialog) {
    const int result = core_.Modal([&] { return dialog.exec(); });
    afterModal_();
    return result;
}

void WindowMenus::RunMenu(QMenu& menu, QPoint at, bool byKeyboard) {
    // exec blocks, so the key press is queued beforehand and sent from the menu's own event loop.
    // Down on a menu with no active item selects the first one; if an item is active already, the
    // key would move past it, hence the test. With the menu as its context, the timer does not
    // fire once the menu is gone.
    if (byKeyboard)
        QTimer::singleShot(0, &menu, [&menu] {
            if (!menu.activeAction())
                QCoreApplication::postEvent(&menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        });
    core_.Modal([&] { menu.exec(at); });
    afterModal_();
}

}  // namespace varnholm
