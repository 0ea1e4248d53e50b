#include "ui/window/MainWindow.h"

#include "ui/StartupTrace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QWindow>

#include "ui/cells/CellIcons.h"
#include "desktop/WebSearch.h"
#include "ui/dialogs/CallUpHotkeyDialog.h"
#include "ui/window/ClientAccessible.h"
#include "ui/window/WindowMenus.h"
#include "ui/window/WindowPlacement.h"

namespace varnholm {

MainWindow::MainWindow(Launcher& core, Build build, const QString& cellFamily)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint),
      core_(core) {
    // The minimise function is offered (a window with a taskbar entry is expected to have one):
    // without it mutter refuses to minimise the window at all.
    setWindowTitle(kProgramTitle);

    metrics_ = WindowMetrics::ForScreen(cellFamily);
    setFont(metrics_.dialogFont);

    placement_ = new WindowPlacement(*this, row_, [this] { core_.Deactivated(); });

    TracePhase("window: fonts");
    menus_ = new WindowMenus(*this, core_, [this] {
        if (board_) board_->RecheckHovering();
    });
    menus_->FillMenuBar(*menuBar(), [this] { emit updateCheckAsked(); });
    TracePhase("window: menu bar");
    BuildClientArea();
    if (build == Build::Whole) BuildContents();
}

void MainWindow::BuildContents() {
    if (board_) return;
    BuildControls();
    TracePhase("window: boxes, search row, tabs");
    row_.movingLabel->hide();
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

void MainWindow::BuildClientArea() {
    const DialogUnits& du = metrics_.units;
    client_ = new QWidget(this);
    OfferShownChildrenOnly(client_);
    client_->setFixedSize(du.X(kDialogWidthDlu), du.Y(kDialogHeightDlu));
    setCentralWidget(client_);
    // The menu bar and the client area make the window's size: known before any control exists.
    setFixedSize(sizeHint());
}

void MainWindow::BuildControls() {
    row_.Build(client_, metrics_.units, WindowPlacement::CanKeepCentred());
    // A click opens the menu as the button goes down (see the event filter); the keyboard and a screen reader press it.
    connect(row_.searchPicture, &QAbstractButton::clicked, this, [this] { ShowSearchMenu(); });
    connect(row_.searchButton, &QPushButton::clicked, this, [this] { DoSearch(); });

    find_ = std::make_unique<FindPopup>(
        client_, row_.searchEdit, core_,
        [this](const FoundItem& item) {
            // Grid cells of another page show their page's icon only on that page: the kind's picture stands in.
            if (item.button.cellGroup == kGridGroup && item.page != core_.run().currentPage) return QImage();
            return ButtonOf(item.button)->icon();
        },
        [this] {
            row_.searchEdit->clearFocus();
            setFocus();
            row_.searchHint->hide();
        });
    connect(row_.searchEdit, &QLineEdit::textChanged, this, [this](const QString& text) { find_->Update(text); });

    // Only clicks reach the core: check marks set from the options run no rule.
    connect(row_.dragDropBox, &QCheckBox::clicked, this, [this](bool on) { core_.DragModeClicked(on); });
    connect(row_.centredBox, &QCheckBox::clicked, this, [this](bool on) { core_.CentredClicked(on); });
    connect(row_.taskbarBox, &QCheckBox::clicked, this, [this](bool on) { core_.TaskbarClicked(on); });
    // Every key and mouse message of the window passes here first.
    qApp->installEventFilter(this);
}

void MainWindow::CreateBoard() {
    const DialogUnits& du = metrics_.units;
    // From the function row down; the tabs and the grid take the lower part.
    const int top = FunctionRowRects(client_->width(), client_->height())[0].top;
    const QRect area(0, top, client_->width(), client_->height() - top);
    const QRect tabArea(0, du.Y(70) - top, du.X(kDialogWidthDlu), du.Y(127));
    board_ = new BoardWidget(client_, area, tabArea, metrics_.keyLabelFont);
    board_->isDragging = [this] { return core_.run().dragging; };
    connect(board_, &BoardWidget::openRequested, this, [this](ButtonRef b) { core_.OpenCell(b); });
    connect(board_, &BoardWidget::cellMenuRequested, menus_, &WindowMenus::ShowCellMenu);
    connect(board_, &BoardWidget::filesDropped, this, [this](ButtonRef b, const QStringList& paths) {
        std::vector<std::string> files;
        for (const QString& path : paths) files.push_back(path.toStdString());
        core_.DropFiles(b, files);
    });
    connect(board_, &BoardWidget::pageChosen, this, [this](int page) { core_.ShowPage(page); });
    connect(board_, &BoardWidget::tabMenuRequested, this,
            [this](int index, QPoint at) { menus_->ShowTabMenu(index, at, std::exchange(menuByKeyboard_, false)); });
    // Tab and Shift+Tab: the check boxes, the search row, then the board.
    QWidget* previous = row_.dragDropBox;
    for (QWidget* next : std::initializer_list<QWidget*>{row_.centredBox, row_.taskbarBox, row_.searchPicture, row_.searchEdit,
                                                         row_.searchButton, board_->functionRowButton(0)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void MainWindow::ShowCell(const CellPicture& cell) {
    CellButton* button = ButtonOf(cell.button);
    if (!cell.inUse) {
        button->BlankButton();
        return;
    }
    const std::optional<QImage> icon = LoadCellIcon(cell.iconsDir, cell.button.cellGroup, cell.page, cell.button.cellIndex,
                                                    cell.path, cell.kind, devicePixelRatioF(), metrics_.fit);
    button->ShowCell(cell.title, cell.path, icon ? &*icon : nullptr);
}

void MainWindow::SelectTab(int page) {
    board_->SelectTab(page);
    board_->RecheckHovering();  // a frame belongs to the cell under the pointer, not to a place of the last page
}

void MainWindow::SetCheckMarks(bool dragDrop, bool topmost, bool centred, bool taskbar) {
    row_.dragDropBox->setChecked(dragDrop);
    row_.topmostBox->setChecked(topmost);
    row_.centredBox->setChecked(centred);
    row_.taskbarBox->setChecked(taskbar);
}

void MainWindow::SetCentredBox(bool checked, bool enabled) {
    row_.centredBox->setChecked(checked);
    row_.centredBox->setEnabled(enabled && WindowPlacement::CanKeepCentred());
}

void MainWindow::DoSearch() {
    find_->Hide();
    setFocus();
    row_.searchHint->hide();
    core_.Search(row_.searchEdit->text().toStdString());
}

MainWindow::~MainWindow() = default;

void MainWindow::ShowSearchMenu() { menus_->ShowSearchMenu(*row_.searchPicture, std::exchange(menuByKeyboard_, false)); }

void MainWindow::ShowProgramIcon() {
    // A size each for the title bar, the task bar and a switcher at any scale: the desktop picks.
    QIcon icon;
    for (const int size : {16, 32, 64, 128}) icon.addPixmap(QPixmap::fromImage(ProgramIcon(size)));
    setWindowIcon(icon);
}

void MainWindow::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    FirstPaintStep(false, true);
}

void MainWindow::FirstPaintStep(bool exposed, bool painted) {
    firstExposed_ = firstExposed_ || exposed;
    firstPainted_ = firstPainted_ || painted;
    // The backing store goes to the server once the window is exposed and painted, whichever
    // comes last, at the end of that event; what the start leaves for later runs after it.
    if (onFirstPaint && firstExposed_ && firstPainted_)
        QMetaObject::invokeMethod(this, [run = std::exchange(onFirstPaint, nullptr)] { run(); }, Qt::QueuedConnection);
}

void MainWindow::PaintBeforeExpose() {
    // Qt paints a window only once the server has exposed it, which the window manager lets
    // happen some milliseconds after the map request. Marked as mapped for one paint, the window
    // paints now, in that wait: the image it puts shows only where the window is mapped already,
    // and the expose finds nothing left to paint and puts the finished image at once.
    // Elsewhere a surface must not be given a buffer before the compositor has configured it.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !isVisible() || testAttribute(Qt::WA_Mapped)) return;
    // Each control shown has asked for a paint of its own; taken now, they are part of this one
    // and leave nothing dirty for the expose.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    setAttribute(Qt::WA_Mapped);
    repaint();
    // Until the server maps it, the window paints no more: a window minimised before its map,
    // never mapped, keeps what changes for the expose that comes when it is restored.
    setAttribute(Qt::WA_Mapped, false);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (placement_->quitting()) {
        e->accept();
        return;
    }
    if (core_.CloseRequested()) {
        e->accept();
        QApplication::quit();
        return;
    }
    e->ignore();
}

void MainWindow::OnHotkey(int id) {
    // Our own grabs take these keys before any window sees them: while a
    // hotkey field has the keyboard, the combination is typed into it, and
    // the field's dialog then reports it taken as any other.
    if (auto* field = qobject_cast<HotkeyEdit*>(QApplication::focusWidget()); field && field->isActiveWindow()) {
        if (const std::optional<HotkeyCode> code = core_.CombinationOf(id)) field->setValue(ToControlValue(*code));
        return;
    }
    core_.HotkeyPressed(id);
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !placement_->followsActiveWindow())
        core_.Deactivated();
    // Minimised from the title bar while it should have no taskbar entry: put aside as the program would.
    if (e->type() == QEvent::WindowStateChange && isMinimized()) core_.Minimised();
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
    if (board_) core_.WindowMoved();
}

}  // namespace varnholm
