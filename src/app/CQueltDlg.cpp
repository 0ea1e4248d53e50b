/*
 * Builds the launcher window and ties the board to its buttons, files and hotkeys. The constructor
 * makes the menu and fixed controls; OnInitDialog then adds the cell buttons, loads both files and
 * registers the call-up hotkey, and must run before the window is shown. One set of grid buttons
 * serves all pages, so run.currentPage must be right before a grid cell is drawn, cleared or
 * opened. User actions change the board and mostly save it at once, while focus changes and
 * hotkeys show or hide the window.
 */
#include "app/CQueltDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <ctime>

#include "app/CQueltApp.h"
#include "app/StartupRules.h"
#include "app/UnreadableFile.h"
#include "cells/CellCommands.h"
#include "cells/CellIcons.h"
#include "desktop/Autostart.h"
#include "desktop/OldContextMenu.h"
#include "hotkeys/CHotkeysDlg.h"
#include "platform/FileIo.h"
#include "platform/X11Hotkeys.h"

namespace varnholm {
namespace {

constexpr int kDialogWidthDlu = 483;
constexpr int kDialogHeightDlu = 197;

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A small magnifier for the search row.
QPixmap SearchPicture(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The lens takes 62% of the shorter side: at 32 by 22 pixels it is about 13.6 wide with a pen
    // of about 2.3, which never gets thinner than 1.5.
    const qreal d = std::min(w, h) * 0.62;
    p.setPen(QPen(QColor(0x34, 0x6D, 0xA8), std::max(1.5, d / 6)));
    p.drawEllipse(QRectF(w / 2.0 - d / 2 - 1, 1, d, d));
    p.drawLine(QPointF(w / 2.0 + d / 4, d * 0.85 + 1), QPointF(w / 2.0 + d / 2 + 1, h - 1.5));
    return pm;
}

}  // namespace

// Widens short tabs only; a tab whose text needs more than minimumTabWidth keeps its own width.
QSize PageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    size.setWidth(std::max(size.width(), minimumTabWidth));
    return size;
}

CQueltDlg::CQueltDlg(CQueltApp& app, TargetOpener& opener, HotkeyPort& hotkeys)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      app_(app),
      board_(app.board),
      opener_(opener),
      hotkeys_(hotkeys),
      suppression_(app.board.run.suppressAutoHide) {
    setWindowTitle(kProgramTitle);
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon(32))));

    // One base unit from the dialog font keeps the window's proportions on any font size.
    QFont dialogFont = QApplication::font();
    dialogFont.setPointSize(9);
    setFont(dialogFont);
    const QFontMetrics fm(dialogFont);
    // Average letter width, rounded to the nearest pixel: 52 letters spanning 338 pixels give 338
    // / 26 = 13, then (13 + 1) / 2 = 7. Plain division by 52 would cut 6.5 down to 6.
    baseX_ = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    baseY_ = fm.height();

    keyLabelFont_ = QFont("Arial");
    keyLabelFont_.setPointSize(8);

    // The menu comes first so that the size hint BuildControls fixes the window to includes the
    // menu bar.
    BuildMenu();
    BuildControls();
}

void CQueltDlg::BuildMenu() {
    auto add = [this](QMenu* menu, const QString& text, int command, void (CQueltDlg::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setData(command);
        if (slot) connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu("文件");
    add(file, "保存", 32772, &CQueltDlg::OnSave);
    file->addSeparator();
    add(file, "退出", 32798, &CQueltDlg::OnExit);
    QMenu* settings = menuBar()->addMenu("设置");
    add(settings, "快捷键设置", 32799, &CQueltDlg::OnHotkeySettings);
    add(settings, "选项", 32800, nullptr);
    QMenu* tools = menuBar()->addMenu("小工具");
    add(tools, "定时运行", 32839, nullptr);
    QMenu* help = menuBar()->addMenu("帮助");
    add(help, "检查更新 (请确保已连接互联网)", 32801, nullptr);
    add(help, "官方网站", 32844, nullptr);
    add(help, "关于", 32802, nullptr);
}

void CQueltDlg::BuildControls() {
    const DialogUnits du{baseX_, baseY_};
    client_ = new QWidget(this);
    client_->setFixedSize(du.X(kDialogWidthDlu), du.Y(kDialogHeightDlu));
    setCentralWidget(client_);

    // Positions are given in dialog units and converted here; the id becomes the widget's object
    // name.
    auto place = [&](QWidget* w, int x, int y, int cx, int cy, const char* id) {
        w->setGeometry(du.X(x), du.Y(y), du.X(cx), du.Y(cy));
        w->setObjectName(id);
    };
    dragDropBox_ = new QCheckBox("拖拽模式", client_);
    place(dragDropBox_, 7, 3, 38, 10, "1045");
    centredBox_ = new QCheckBox("保持在屏幕中央", client_);
    place(centredBox_, 46, 3, 62, 10, "1047");
    taskbarBox_ = new QCheckBox("最小时显示在任务栏中", client_);
    place(taskbarBox_, 110, 3, 80, 10, "1048");
    topmostBox_ = new QCheckBox("总在最上(后来发现没用，所以隐藏掉了！)", client_);
    place(topmostBox_, 190, 3, 39, 10, "1046");
    topmostBox_->hide();
    movingLabel_ = new QLabel("Moving......", client_);
    place(movingLabel_, 233, 2, 34, 8, "1036");
    searchPicture_ = new QLabel(client_);
    place(searchPicture_, 271, 3, 16, 11, "1059");
    searchPicture_->setPixmap(SearchPicture(du.X(16), du.Y(11)));
    searchEdit_ = new QLineEdit(client_);
    place(searchEdit_, 287, 1, 86, 14, "1052");
    searchButton_ = new QPushButton("搜", client_);
    place(searchButton_, 373, 1, 13, 14, "1058");
    updatePicture_ = new QLabel(client_);
    place(updatePicture_, 388, 2, 78, 14, "1064");
    updatePicture_->hide();

    tabControl_ = new QWidget(client_);
    place(tabControl_, 0, 70, kDialogWidthDlu, 127, "1018");
    tabBar_ = new PageTabBar(tabControl_);
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(true);
    connect(tabBar_, &QTabBar::currentChanged, this, &CQueltDlg::OnPageSelected);

    setFixedSize(sizeHint());

    // These handlers listen to clicked, not toggled, so setChecked() from code, as in
    // OnInitDialog, neither runs them nor saves the board. Drag mode unchecks the centring box but
    // leaves keepCentred alone, which is how the box gets its tick back afterwards.
    connect(dragDropBox_, &QCheckBox::clicked, this, [this](bool on) {
        suppression_.SetDragMode(on);
        if (on) {
            centredBox_->setChecked(false);
            centredBox_->setEnabled(false);
        } else {
            centredBox_->setEnabled(true);
            if (board_.options.keepCentred) centredBox_->setChecked(true);
        }
    });
    connect(centredBox_, &QCheckBox::clicked, this, [this](bool on) {
        // Flipped, not copied from the box. The two differ only while drag mode has the box
        // unchecked, and then it is disabled and can't be clicked.
        board_.options.keepCentred = !board_.options.keepCentred;
        if (on) KeepCentred();
        SaveBoard();  // a setting changed here must not wait for another change to be kept
    });
    connect(taskbarBox_, &QCheckBox::clicked, this, [this](bool on) {
        board_.options.minimizeInTaskbar = on;
        SaveBoard();
    });
    // Every key and mouse message of the window passes here first.
    qApp->installEventFilter(this);
}

CButtonST* CQueltDlg::MakeButton(int group, int index, const QString& label, const QRect& rect, QWidget* parent) {
    auto* button = new CButtonST(group, index, label, keyLabelFont_, parent);
    button->setGeometry(rect);
    // Reads the flag anew at each call, so buttons made at startup see a drag that begins later.
    button->isDragging = [this] { return board_.run.dragging; };
    connect(button, &CButtonST::openRequested, this, &CQueltDlg::OpenCell);
    return button;
}

// Needs the final client size, so it can run only after BuildControls. These buttons are not tied
// to a page and stay as they are when the tab changes.
void CQueltDlg::CreateFunctionRow() {
    const auto rects = FunctionRowRects(client_->width(), client_->height());
    for (int j = 0; j < kFunctionKeyCount; ++j) {
        const Rect& r = rects[j];
        functionRowButtons_[j] =
            MakeButton(kFunctionRowGroup, j, Q(FunctionKeyLabel(j)), QRect(r.left, r.top, r.Width(), r.Height()), client_);
    }
}

void CQueltDlg::CreatePages() {
    // Set before any tab is added, because tabSizeHint reads it during layout; a control 966
    // pixels wide gives 96 - 2 = 94.
    tabBar_->minimumTabWidth = tabControl_->width() / 10 - 2;
    // The first addTab makes that tab current and would emit currentChanged. OnPageSelected would
    // then walk the grid buttons, which CreateGrid has not made yet.
    const QSignalBlocker quiet(tabBar_);
    for (int i = 0; i < kPageCount; ++i) tabBar_->addTab(Q(TabLabel(i, "")));
    tabBar_->setCurrentIndex(0);
    tabBar_->setGeometry(0, 0, tabControl_->width(), std::min(tabBar_->sizeHint().height(), 25));
}

void CQueltDlg::CreateGrid() {
    const auto rects = GridRects(tabControl_->width(), tabControl_->height());
    for (int s = 0; s < kSlotsPerPage; ++s) {
        const Rect& r = rects[s];
        gridButtons_[s] =
            MakeButton(kGridGroup, s, Q(std::string(SlotLabel(s))), QRect(r.left, r.top, r.Width(), r.Height()), tabControl_);
    }
}

bool CQueltDlg::OnInitDialog() {
    // StartBoard
    board_.run.programTitle = kProgramTitle;
    RemoveOldContextMenuEntries(Env("HOME"), Env("XDG_DATA_HOME"));
    movingLabel_->hide();
    // Defaults go in before the file is read, so a first start without a file still has a complete
    // board. The buttons and tabs follow, since the reader is handed this window and may call
    // SetTabText on it.
    ResetToDefaults(board_);
    CreateFunctionRow();
    CreatePages();
    CreateGrid();
    board_.run.iconsDir = JoinPath(board_.run.moduleDir, "icons/");
    QDir().mkpath(Q(board_.run.iconsDir));

    const std::string boardPath = JoinPath(board_.run.moduleDir, kBoardFileName);
    if (QFileInfo::exists(Q(boardPath))) LoadBoard(boardPath);

    dragDropBox_->setChecked(board_.options.dragDropMode);
    topmostBox_->setChecked(board_.options.topmost);
    centredBox_->setChecked(board_.options.keepCentred);
    taskbarBox_->setChecked(board_.options.minimizeInTaskbar);
    // setChecked() above did not run the click handler, so the loaded drag mode is passed on by
    // hand.
    suppression_.SetDragMode(dragDropBox_->isChecked());
    // Must follow LoadBoard, so that the combination from the file is registered and not the
    // default.
    setWindowTitle(Q(RegisterCallUpHotkeyAtStartup(board_, hotkeys_, *this)));
    AskAutostart();

    LoadTimedRuns();
    return true;
}

void CQueltDlg::AskAutostart() {
    const std::string entry = AutostartEntryPath(Env("XDG_CONFIG_HOME"), Env("HOME"));
    // Asks only when no autostart entry exists and the option is not 0; answering no sets it to 0.
    if (QueryAutostartEntry(entry) || board_.options.autoStart == 0) return;
    if (Ask("是否开机启动？之后亦可在设置中更改。", "询问——Ombrel")) {
        const IoResult created = CreateAutostartEntry(entry, app_.executablePath);
        if (!created.ok) Modal([&] { return QMessageBox::critical(nullptr, "错误", Q("无法创建开机启动项。\n" + created.error)); });
    } else {
        board_.options.autoStart = 0;
    }
}

void CQueltDlg::TellUnreadable(const std::string& path, const std::string& reason) {
    // The file is set aside before the message is built, because the text depends on the outcome:
    // an empty result means no copy was kept and the user is told to back it up by hand.
    const std::string kept = SetAsideUnreadableFile(path, std::time(nullptr));
    const std::string name = QFileInfo(Q(path)).fileName().toStdString();
    std::string text = "无法读取 " + name + "。\n";
    text += kept.empty() ? "该文件无法另存，请手动备份后再修改设置。\n"
                         : "原文件已另存为 " + QFileInfo(Q(kept)).fileName().toStdString() + "。\n";
    text += "本次使用默认设置。\n\n原因：" + reason;
    Modal([&] { return QMessageBox::warning(nullptr, "错误", Q(text)); });
}

void CQueltDlg::LoadBoard(const std::string& fullPath) {
    const IoResult read = CXML::ReadBoard(fullPath, board_, *this);
    if (!read.ok) TellUnreadable(fullPath, read.error);
}

void CQueltDlg::LoadTimedRuns() {
    const IoResult read = CXML::LoadTimeExecutes(app_.timeExecutes, board_.run.moduleDir, kTimeExecutesFileName);
    if (!read.ok) TellUnreadable(JoinPath(board_.run.moduleDir, kTimeExecutesFileName), read.error);
}

void CQueltDlg::SetTabText(int tabIndex, const std::string& text) { tabBar_->setTabText(tabIndex, Q(text)); }

void CQueltDlg::RegisterCellHotkey(std::uint16_t modifiers, std::uint16_t virtualKeyCode, std::int32_t hotkeyId) {
    // The prefix is needed: inside the class the plain name finds this member, which hides the
    // free function.
    varnholm::RegisterCellHotkey(modifiers, virtualKeyCode, hotkeyId, hotkeys_, *this);
}

void CQueltDlg::Tell(const std::string& text) {
    Modal([&] { return QMessageBox::information(this, QCoreApplication::applicationName(), Q(text)); });
}

// Before the window is shown, the box gets no parent. Closing it without an answer counts as no.
bool CQueltDlg::Ask(const std::string& text, const std::string& caption) {
    return Modal([&] {
        return QMessageBox::question(isVisible() ? this : nullptr, Q(caption), Q(text),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    }) == QMessageBox::Yes;
}

void CQueltDlg::ShowCellOn(CButtonST* button) {
    const ShortcutEntry& cell = board_.CellOf(button->ref());
    const std::optional<QImage> icon = LoadCellIcon(board_.run.iconsDir, button->cellGroup(), board_.run.currentPage,
                                                    button->cellIndex(), cell.path, cell.kind);
    // The image belongs to the local optional, so the pointer is valid only until this method
    // returns; null means no icon was found.
    button->ShowCell(cell.title, cell.path, icon ? &*icon : nullptr);
}

// Empties the board's cell as well as the button, and deletes the icon file for this slot on the
// current page. A wrong currentPage would therefore destroy another page's data.
void CQueltDlg::ClearCell(CButtonST* button) {
    EmptyCell(board_.CellOf(button->ref()));
    DeleteIconCacheFile(board_.run.iconsDir, button->ref(), board_.run.currentPage);
    button->BlankButton();
}

// Unlike ShowPage, this covers the function row too and leaves unused cells untouched.
void CQueltDlg::RefreshIcons() {
    for (CButtonST* button : functionRowButtons_)
        if (board_.CellOf(button->ref()).InUse()) ShowCellOn(button);
    for (CButtonST* button : gridButtons_)
        if (board_.CellOf(button->ref()).InUse()) ShowCellOn(button);
}

// Unused slots are cleared, not skipped, or they would keep showing the cell of the page left
// behind.
void CQueltDlg::ShowPage() {
    for (CButtonST* button : gridButtons_) {
        if (board_.CellOf(button->ref()).InUse()) ShowCellOn(button);
        else ClearCell(button);
    }
}

void CQueltDlg::OnPageSelected(int index) {
    // Qt reports -1 when no tab is current. Pages count from 1, so tab 0 is page 1.
    if (index < 0) return;
    board_.run.currentPage = index + 1;
    ShowPage();
}

void CQueltDlg::OpenCell(CButtonST* button) {
    LaunchTarget(board_.CellOf(button->ref()).path, *this, opener_);
}

// Tells the user about a failure itself, so callers need no error message of their own.
bool CQueltDlg::SaveBoard() {
    const IoResult saved = CXML::SaveBoard(board_, kBoardFileName);
    if (saved.ok) return true;
    Modal([&] { return QMessageBox::critical(this, "错误", Q("保存失败！\n" + saved.error)); });
    return false;
}

void CQueltDlg::OnSave() {
    if (SaveBoard()) Tell("保存成功！");
}

void CQueltDlg::OnHotkeySettings() {
    Modal([&] {
        CHotkeysDlg dialog(board_.callUpHotkey, this);
        if (dialog.exec() != QDialog::Accepted) return 0;
        const std::string caption = ApplyCallUpHotkey(board_, dialog.hotkey(), hotkeys_, *this);
        // An empty caption means the title stays as it is; the board is saved either way.
        if (!caption.empty()) setWindowTitle(Q(caption));
        SaveBoard();
        return 1;
    });
}

void CQueltDlg::OnExit() {
    SaveBoard();
    // Set before quit(), which in Qt 6 sends close events first: closeEvent would otherwise ignore
    // its event when closing means minimising, and that cancels the quit.
    board_.run.exiting = true;
    QApplication::quit();
}

void CQueltDlg::closeEvent(QCloseEvent* e) {
    if (board_.run.exiting || !board_.options.closeMinimizing) {
        app_.timeExecutes.clear();
        e->accept();
        // Closing the last window doesn't end the program, as InitInstance turned that off.
        QApplication::quit();
        return;
    }
    e->ignore();
    ToggleMainWindow(*this);
}

bool CQueltDlg::IsMinimised() const { return isMinimized(); }
bool CQueltDlg::IsVisible() const { return isVisible(); }
void CQueltDlg::ShowNormal() {
    showNormal();
    raise();
    // A window called up from another program must get the keyboard, not
    // only be raised: ask the window manager, with the time of the key press.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // A time is set only while OnHotkey runs. Other callers, such as BringUp, have no key press to
    // refer to and use Qt's own activation.
    if (x11 && activationTime_ != 0) {
        xcb_connection_t* c = x11->connection();
        ActivateWindow(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, static_cast<std::uint32_t>(winId()),
                       activationTime_);
    } else {
        activateWindow();
    }
}
void CQueltDlg::Minimise() { showMinimized(); }
void CQueltDlg::Hide() { hide(); }
bool CQueltDlg::MinimiseInTaskbarChecked() const { return taskbarBox_->isChecked(); }

}  // namespace varnholm

namespace varnholm {

void CQueltDlg::OnHotkey(int id, quint32 timestamp) {
    // Kept for the length of the call, so that a ShowNormal inside it can use the time, and reset
    // so that a later one doesn't send a stale time.
    activationTime_ = timestamp;
    varnholm::OnHotkey(id, board_, *this, opener_);
    activationTime_ = 0;
}

// Never hides the window, so a second start always brings it up, even when it is already in view.
void CQueltDlg::BringUp() {
    if (isVisible() && !isMinimized()) {
        raise();
        activateWindow();
        return;
    }
    ShowNormal();
}

void CQueltDlg::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Goes on only when a visible, unminimised window has lost activation. Without the last two
    // checks, the loss of focus caused by Minimise or Hide could trigger a second action.
    if (e->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible() || isMinimized()) return;
    switch (OnDeactivate(board_.run.suppressAutoHide, taskbarBox_->isChecked())) {
        case DeactivateAction::Stay: break;
        case DeactivateAction::Minimise: Minimise(); break;
        case DeactivateAction::Hide: Hide(); break;
    }
}

void CQueltDlg::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (centredBox_->isChecked()) KeepCentred();
}

// Centres the frame, title bar included, on the whole screen: an 800 by 400 frame on 1920 by 1080
// goes to (560, 340). moveEvent calls this again after each move, and the comparison ends that
// cycle once the frame is in place.
void CQueltDlg::KeepCentred() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

// Takes a page counted from 1. setCurrentIndex emits nothing when the tab is already current, so
// that case draws directly; otherwise page 3 selects tab 2, and OnPageSelected stores the page and
// draws it.
void CQueltDlg::SelectPage(int page) {
    if (tabBar_->currentIndex() == page - 1) {
        ShowPage();  // a page chosen again is drawn again
        return;
    }
    tabBar_->setCurrentIndex(page - 1);
}

}  // namespace varnholm
