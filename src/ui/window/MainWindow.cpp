#include "ui/window/MainWindow.h"

#include "ui/StartupTrace.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QGuiApplication>

#include "app/StartupRules.h"
#include "ui/cells/CellIcons.h"
#include "desktop/WebSearch.h"
#include "ui/dialogs/CallUpHotkeyDialog.h"
#include "ui/window/WindowMenus.h"
#include "ui/window/WindowPlacement.h"

namespace varnholm {
namespace {

constexpr int kDialogWidthDlu = 483;
constexpr int kDialogHeightDlu = 197;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A native Wayland window, not one through XWayland.
bool NativeWayland() { return QGuiApplication::platformName().startsWith("wayland"); }

// The window's client area as a screen reader sees it: only the controls
// shown now. The "Moving……" label and the search hint come and go; hidden,
// they are not offered.
class ShownChildren : public QAccessibleWidget {
public:
    explicit ShownChildren(QWidget* area) : QAccessibleWidget(area, QAccessible::Client) {}
    int childCount() const override { return static_cast<int>(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(object); w && !w->isWindow() && !w->isHidden()) shown.push_back(w);
        return shown;
    }
};

QAccessibleInterface* ClientAreaAccessible(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->objectName() == "windowClient")
        return new ShownChildren(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

MainWindow::MainWindow(Build build)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint) {
    // The minimise function is offered (a window with a taskbar entry is expected to have one):
    // without it mutter refuses to minimise the window at all.
    setWindowTitle(kProgramTitle);

    // One base unit from the dialog font keeps the window's proportions on any font size.
    QFont dialogFont = QApplication::font();
    dialogFont.setPointSize(9);
    // Unhinted: the same layout, slightly softer strokes, and the font
    // engine starts sooner and keeps less in memory.
    dialogFont.setHintingPreference(QFont::PreferNoHinting);
    fit_ = FitDialogFont(dialogFont);
    setFont(dialogFont);

    keyLabelFont_ = QFont("Arial");
    keyLabelFont_.setPointSizeF(8 * fit_);  // the cells' captions keep their size against it

    placement_ = new WindowPlacement(
        *this, [this] { return centredBox_ && centredBox_->isChecked(); }, [this] { core_->Deactivated(); });

    TracePhase("window: fonts");
    menus_ = new WindowMenus(*this, [this] {
        if (board_) board_->RecheckHovering();
    });
    menus_->FillMenuBar(*menuBar(), [this] { emit updateCheckAsked(); });
    TracePhase("window: menu bar");
    BuildClientArea();
    if (build == Build::Whole) BuildContents();
}

qreal MainWindow::FitDialogFont(QFont& dialogFont) {
    const auto measure = [this](const QFont& font) {
        const QFontMetrics fm(font);
        baseX_ = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
        baseY_ = fm.height();
        const DialogUnits du{baseX_, baseY_};
        // The menu bar is about a line and a half; the frame's title bar and borders the window
        // manager's (unknown until mapped: room for a common one).
        return QSize(du.X(kDialogWidthDlu) + 8, du.Y(kDialogHeightDlu) + fm.height() * 3 / 2 + 40);
    };
    const qreal standard = dialogFont.pointSizeF();
    QSize needed = measure(dialogFont);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1.0;
    // The window's size is fixed: where a high scale or a small screen would leave part of it off
    // the screen, every measure of it shrinks with the font until it fits.
    const QSize room = screen->availableGeometry().size();
    for (int tries = 0; tries < 8 && (needed.width() > room.width() || needed.height() > room.height()); ++tries) {
        const qreal shrink = std::min(qreal(room.width()) / needed.width(), qreal(room.height()) / needed.height());
        const qreal size = std::max(4.0, std::floor(dialogFont.pointSizeF() * shrink * 10) / 10 - (tries ? 0.2 : 0.0));
        if (size >= dialogFont.pointSizeF()) break;
        dialogFont.setPointSizeF(size);
        needed = measure(dialogFont);
    }
    return dialogFont.pointSizeF() / standard;
}

void MainWindow::BuildContents() {
    if (board_) return;
    BuildControls();
    TracePhase("window: boxes, search row, tabs");
    movingLabel_->hide();
    CreateBoard();
    // The keyboard starts with the window itself, not its first check box:
    // there the keys open cells and Tab goes to the search box.
    setFocus(Qt::OtherFocusReason);
    // Controls made after the window was shown are shown now, unless hidden on purpose.
    if (isVisible())
        for (QWidget* w : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    TracePhase("window: 46 buttons and ten tabs");
}

void MainWindow::Connect(Launcher& core) {
    core_ = &core;
    menus_->Connect(core);
}

void MainWindow::BuildClientArea() {
    const DialogUnits du{baseX_, baseY_};
    static const bool factory = (QAccessible::installFactory(ClientAreaAccessible), true);
    (void)factory;
    client_ = new QWidget(this);
    client_->setObjectName("windowClient");
    client_->setFixedSize(du.X(kDialogWidthDlu), du.Y(kDialogHeightDlu));
    setCentralWidget(client_);
    // The menu bar and the client area make the window's size: known before any control exists.
    setFixedSize(sizeHint());
}

void MainWindow::BuildControls() {
    const DialogUnits du{baseX_, baseY_};

    auto place = [&](QWidget* w, int x, int y, int cx, int cy, const char* id) {
        w->setGeometry(du.X(x), du.Y(y), du.X(cx), du.Y(cy));
        w->setObjectName(id);
    };
    dragDropBox_ = new QCheckBox("拖拽模式", client_);
    place(dragDropBox_, 7, 3, 38, 10, "dragDropBox");
    centredBox_ = new QCheckBox("保持在屏幕中央", client_);
    if (NativeWayland()) {
        // The compositor places a Wayland window; the box would promise what cannot be done.
        centredBox_->setEnabled(false);
        centredBox_->setToolTip("Wayland 窗口的位置由桌面安排，无法保持在屏幕中央。\n"
                                "以 XWayland 运行（默认方式）时此项可用。");
    }
    place(centredBox_, 46, 3, 62, 10, "centredBox");
    taskbarBox_ = new QCheckBox("最小时显示在任务栏中", client_);
    place(taskbarBox_, 110, 3, 80, 10, "taskbarBox");
    // The topmost option keeps a box that is never shown: outside the window,
    // so neither the window nor a screen reader offers it.
    topmostBox_ = std::make_unique<QCheckBox>("总在最上(后来发现没用，所以隐藏掉了！)");
    topmostBox_->setObjectName("topmostBox");
    // Chinese labels run wider than the dialog units allow for: a box keeps
    // its place but is never narrower than its label, and the next one moves
    // right far enough to leave a gap.
    int nextFree = 0;
    for (QCheckBox* box : {dragDropBox_, centredBox_, taskbarBox_}) {
        QRect r = box->geometry();
        r.moveLeft(std::max(r.left(), nextFree));
        r.setWidth(std::max(r.width(), box->sizeHint().width()));
        // Nor lower than its box: in a window made smaller to fit the screen the style's box is not.
        if (const int high = box->sizeHint().height(); high > r.height()) r.adjust(0, -(high - r.height()) / 2, 0, (high - r.height() + 1) / 2);
        box->setGeometry(r);
        nextFree = r.right() + 1 + du.X(4);
    }
    movingLabel_ = new QLabel("Moving......", client_);
    place(movingLabel_, 233, 2, 34, 8, "movingLabel");
    searchPicture_ = new PictureButton(client_);
    place(searchPicture_, 271, 3, 16, 11, "searchEngineButton");
    searchPicture_->setPixmap(SearchLogo(0, du.X(16), du.Y(11)));
    searchPicture_->setCursor(Qt::PointingHandCursor);
    searchPicture_->setToolTip("选择搜索引擎");
    searchPicture_->setAccessibleName("选择搜索引擎");
    // A click opens the menu as the button goes down (see the event filter); the keyboard and a screen reader press it.
    connect(searchPicture_, &QAbstractButton::clicked, this, [this] { ShowSearchMenu(); });
    searchEdit_ = new QLineEdit(client_);
    searchEdit_->setAccessibleName("搜索内容");
    place(searchEdit_, 287, 1, 86, 14, "searchEdit");
    searchButton_ = new QPushButton("搜", client_);
    place(searchButton_, 373, 1, 13, 14, "searchButton");
    searchHintPicture_ = new QLabel(client_);
    searchHintPicture_->setAccessibleName("回车即可启动搜索");  // what its picture says
    place(searchHintPicture_, 388, 2, 78, 14, "searchHint");
    searchHintPicture_->hide();  // its picture is drawn the first time it shows
    connect(searchButton_, &QPushButton::clicked, this, [this] { DoSearch(); });

    find_ = std::make_unique<FindPopup>(
        client_, searchEdit_, [this]() -> Launcher& { return *core_; },
        [this](const FoundItem& item) {
            // Grid cells of another page show their page's icon only on that page: the kind's picture stands in.
            if (item.button.cellGroup == kGridGroup && item.page != core_->run().currentPage) return QImage();
            return ButtonOf(item.button)->icon();
        },
        [this] {
            searchEdit_->clearFocus();
            setFocus();
            searchHintPicture_->hide();
        });
    connect(searchEdit_, &QLineEdit::textChanged, this, [this](const QString& text) { find_->Update(text); });

    // Only clicks reach the core: check marks set from the options run no rule.
    connect(dragDropBox_, &QCheckBox::clicked, this, [this](bool on) { core_->DragModeClicked(on); });
    connect(centredBox_, &QCheckBox::clicked, this, [this](bool on) { core_->CentredClicked(on); });
    connect(taskbarBox_, &QCheckBox::clicked, this, [this](bool on) { core_->TaskbarClicked(on); });
    // Every key and mouse message of the window passes here first.
    qApp->installEventFilter(this);
}

void MainWindow::CreateBoard() {
    const DialogUnits du{baseX_, baseY_};
    // From the function row down; the tabs and the grid take the lower part.
    const int top = FunctionRowRects(client_->width(), client_->height())[0].top;
    const QRect area(0, top, client_->width(), client_->height() - top);
    const QRect tabArea(0, du.Y(70) - top, du.X(kDialogWidthDlu), du.Y(127));
    board_ = new BoardWidget(client_, area, tabArea, keyLabelFont_);
    board_->isDragging = [this] { return core_->run().dragging; };
    connect(board_, &BoardWidget::openRequested, this, [this](ButtonRef b) { core_->OpenCell(b); });
    connect(board_, &BoardWidget::cellMenuRequested, menus_, &WindowMenus::ShowCellMenu);
    connect(board_, &BoardWidget::filesDropped, this, [this](ButtonRef b, const QStringList& paths) {
        std::vector<std::string> files;
        for (const QString& path : paths) files.push_back(path.toStdString());
        core_->DropFiles(b, files);
    });
    connect(board_, &BoardWidget::pageChosen, this, [this](int page) { core_->ShowPage(page); });
    connect(board_, &BoardWidget::tabMenuRequested, this,
            [this](int index, QPoint at) { menus_->ShowTabMenu(index, at, std::exchange(menuByKeyboard_, false)); });
    // Tab and Shift+Tab: the check boxes, the search row, then the board.
    QWidget* previous = dragDropBox_;
    for (QWidget* next : std::initializer_list<QWidget*>{centredBox_, taskbarBox_, searchPicture_, searchEdit_,
                                                         searchButton_, board_->functionRowButton(0)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void MainWindow::SetTabText(int tabIndex, const std::string& text) { board_->SetTabText(tabIndex, text); }

void MainWindow::ShowCell(ButtonRef ref) {
    CellButton* button = ButtonOf(ref);
    const Board& board = core_->board();
    const Cell& cell = board.CellOf(ref, core_->run().currentPage);
    if (!cell.InUse()) {
        button->BlankButton();
        return;
    }
    const std::optional<QImage> icon = LoadCellIcon(core_->iconsDir(), ref.cellGroup, core_->run().currentPage,
                                                    ref.cellIndex, cell.path, cell.kind, devicePixelRatioF(), fit_);
    button->ShowCell(cell.title, cell.path, icon ? &*icon : nullptr);
}

void MainWindow::FlashCell(ButtonRef button) { ButtonOf(button)->Flash(); }

void MainWindow::SelectTab(int page) {
    board_->SelectTab(page);
    board_->RecheckHovering();  // a frame belongs to the cell under the pointer, not to a place of the last page
}

void MainWindow::SetCheckMarks(bool dragDrop, bool topmost, bool centred, bool taskbar) {
    dragDropBox_->setChecked(dragDrop);
    topmostBox_->setChecked(topmost);
    centredBox_->setChecked(centred);
    taskbarBox_->setChecked(taskbar);
}

bool MainWindow::CentredChecked() const { return centredBox_->isChecked(); }

void MainWindow::SetCentredBox(bool checked, bool enabled) {
    centredBox_->setChecked(checked);
    centredBox_->setEnabled(enabled && !NativeWayland());
}

void MainWindow::DoSearch() {
    if (find_) find_->Hide();
    setFocus();
    searchHintPicture_->hide();
    core_->Search(searchEdit_->text().toStdString());
}

MainWindow::~MainWindow() = default;

void MainWindow::RecheckFilesSoon() { emit recheckFilesAsked(); }

void MainWindow::ShowSearchMenu() { menus_->ShowSearchMenu(*searchPicture_, std::exchange(menuByKeyboard_, false)); }

void MainWindow::RefreshTimedRunList() { menus_->RefreshTimedRunList(); }

void MainWindow::ShowProgramIcon() {
    // A size each for the title bar, the task bar and a switcher at any scale: the desktop picks.
    QIcon icon;
    for (const int size : {16, 32, 64, 128}) icon.addPixmap(QPixmap::fromImage(ProgramIcon(size)));
    setWindowIcon(icon);
}

void MainWindow::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    // The backing store reaches the screen at the end of this paint; what the
    // start leaves for later runs once it has.
    if (onFirstPaint)
        QMetaObject::invokeMethod(this, [run = std::exchange(onFirstPaint, nullptr)] { run(); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (quitting_) {
        e->accept();
        return;
    }
    if (core_->CloseRequested()) {
        e->accept();
        QApplication::quit();
        return;
    }
    e->ignore();
}

bool MainWindow::IsMinimised() const { return placement_->IsMinimised(); }
bool MainWindow::IsVisible() const { return isVisible(); }
bool MainWindow::HasKeyboard() const { return QApplication::activeWindow() != nullptr; }
void MainWindow::ShowNormal() { placement_->ShowNormal(); }
void MainWindow::HandActivation(Activation activation) { placement_->HandActivation(std::move(activation)); }
void MainWindow::Minimise() { placement_->Minimise(); }
void MainWindow::Hide() { placement_->Hide(); }
void MainWindow::KeepCentred() { placement_->KeepCentred(); }
void MainWindow::OnActiveWindowChanged(quint32 window) { placement_->ActiveWindowChanged(window); }
bool MainWindow::MinimiseInTaskbarChecked() const { return taskbarBox_->isChecked(); }
void MainWindow::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void MainWindow::Quit() {
    // The event loop ends whatever the close rule says.
    quitting_ = true;
    QApplication::quit();
}

}  // namespace varnholm

namespace varnholm {

void MainWindow::OnHotkey(int id) {
    // Our own grabs take these keys before any window sees them: while a
    // hotkey field has the keyboard, the combination is typed into it, and
    // the field's dialog then reports it taken as any other.
    if (auto* field = qobject_cast<HotkeyEdit*>(QApplication::focusWidget()); field && field->isActiveWindow()) {
        if (const std::optional<HotkeyCode> code = core_->CombinationOf(id)) field->setValue(ToControlValue(*code));
        return;
    }
    core_->HotkeyPressed(id);
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !followActiveWindow_) core_->Deactivated();
    // Minimised from the title bar while it should have no taskbar entry: put aside as the program would.
    if (e->type() == QEvent::WindowStateChange && isMinimized()) core_->Minimised();
}

void MainWindow::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    // A drag still pending keeps its cell, but the hand cursor and the label
    // must not outlive the window; the next move over it brings them back.
    EndDragFeedback();
    if (board_) board_->RecheckHovering();  // hidden, no cell is under the pointer
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    // The first move comes with the show, when the controls may not exist yet:
    // the core's DrawBoard places the window then.
    if (core_ && board_) core_->WindowMoved();
}

}  // namespace varnholm
