/*
 * Builds the function row, the tabs and the grid once, in the constructor, and passes on what
 * happens to them as the board's own signals. The grid's buttons are not made again for another
 * page: the same ones serve whichever tab is chosen. Tabs count from 0 and pages from 1, so a
 * click on tab 2 emits page 3, and SelectTab(3) sets tab 2.
 */
#include "ui/window/BoardWidget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QToolButton>

#include "app/StartupRules.h"
#include "app/WindowBehaviour.h"
#include "ui/QtKeys.h"

namespace varnholm {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QSize PageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    size.setWidth(std::max(size.width(), minimumTabWidth));
    return size;
}

void PageTabBar::contextMenuEvent(QContextMenuEvent* e) {
    if (e->reason() == QContextMenuEvent::Keyboard) MenuAtTab(currentIndex(), tabRect(currentIndex()).center());
    else MenuAtTab(tabAt(e->pos()), e->pos());  // the tab under the click, however wide titles made the tabs
}

void PageTabBar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier)) {
        MenuAtTab(currentIndex(), tabRect(currentIndex()).center());
        return;
    }
    QTabBar::keyPressEvent(e);
}

void PageTabBar::MenuAtTab(int index, QPoint at) {
    // The index is -1 for a click beside the tabs or a bar without a current tab; no menu is asked
    // for then.
    if (index >= 0 && menuRequested) menuRequested(index, mapToGlobal(at));
}

BoardWidget::BoardWidget(QWidget* parent, const QRect& area, const QRect& tabArea, const QFont& keyLabelFont)
    : QWidget(parent), keyLabelFont_(keyLabelFont) {
    setGeometry(area);
    // The function row keeps its place on the window whatever the board's own place.
    const auto rowRects = FunctionRowRects(parent->width(), parent->height());
    for (int j = 0; j < kFunctionKeyCount; ++j) {
        // These rectangles are in the parent's coordinates, but the buttons are children of this
        // widget: with the board at (10, 40), a key at (15, 50) goes to (5, 10).
        const Rect& r = rowRects[j];
        functionRowButtons_[j] = MakeButton(kFunctionRowGroup, j, Q(FunctionKeyLabel(j)),
                                            QRect(r.left, r.top, r.Width(), r.Height()).translated(-area.topLeft()), this);
    }

    tabControl_ = new QWidget(this);
    tabControl_->setGeometry(tabArea);
    tabControl_->setObjectName("pageTabs");
    tabBar_ = new PageTabBar(tabControl_);
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(true);
    // A tenth of the strip less 2 pixels: 1000 wide gives at least 98 a tab. It is set before the
    // tabs are added and measured, because changing this plain field later would not make the bar
    // lay itself out again.
    tabBar_->minimumTabWidth = tabControl_->width() / 10 - 2;
    for (int i = 0; i < kPageCount; ++i) tabBar_->addTab(Q(TabLabel(i, "")));
    tabBar_->setCurrentIndex(0);
    tabBar_->setGeometry(0, 0, tabControl_->width(), std::min(tabBar_->sizeHint().height(), 25));
    // Connected only now, since adding the first tab already changes the current index: building
    // the bar emits no pageChosen. Qt reports -1 when no tab is left.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0) emit pageChosen(index + 1);
    });
    tabBar_->menuRequested = [this](int index, QPoint global) { emit tabMenuRequested(index, global); };
    // The bar's scroll arrows are named in English by Qt, before any translation is loaded.
    for (QToolButton* arrow : tabBar_->findChildren<QToolButton*>())
        arrow->setAccessibleName(arrow->arrowType() == Qt::LeftArrow ? "向左滚动标签" : "向右滚动标签");

    const auto gridRects = GridRects(tabControl_->width(), tabControl_->height());
    for (int s = 0; s < kSlotsPerPage; ++s) {
        const Rect& r = gridRects[s];
        gridButtons_[s] = MakeButton(kGridGroup, s, Q(std::string(SlotLabel(s))),
                                     QRect(r.left, r.top, r.Width(), r.Height()), tabControl_);
    }
    ChainFocus();
}

void BoardWidget::ChainFocus() {
    // Reached by Tab but not by a click, so choosing a tab with the mouse leaves the keyboard
    // focus where it was.
    tabBar_->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = functionRowButtons_[0];
    const auto chain = [&previous](QWidget* next) {
        // Each call places one widget right after the previous one, so the links must be made in
        // order from the first function key.
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int j = 1; j < kFunctionKeyCount; ++j) chain(functionRowButtons_[j]);
    chain(tabBar_);
    for (CellButton* cell : gridButtons_) chain(cell);
}

CellButton* BoardWidget::MakeButton(CellGroup group, int index, const QString& label, const QRect& rect, QWidget* parent) {
    auto* button = new CellButton(group, index, label, keyLabelFont_, parent);
    button->setGeometry(rect);
    // Asks through the board's member at each call, so a function assigned to it after
    // construction reaches the buttons already made.
    button->isDragging = [this] { return isDragging(); };
    connect(button, &CellButton::openRequested, this, [this](CellButton* b) { emit openRequested(b->ref()); });
    connect(button, &CellButton::menuRequested, this, &BoardWidget::cellMenuRequested);
    // Without a neighbour in that direction the focus stays on the cell.
    connect(button, &CellButton::arrowPressed, this, [this](CellButton* from, int key) {
        if (const std::optional<ButtonRef> to = NeighbourCell(from->ref(), VirtualKeyOf(key, 0, false)))
            ButtonOf(*to)->setFocus(Qt::TabFocusReason);
    });
    connect(button, &CellButton::filesDropped, this,
            [this](CellButton* b, const QStringList& paths) { emit filesDropped(b->ref(), paths); });
    return button;
}

// Any group but the function row is looked up in the grid; an index out of range throws from at().
CellButton* BoardWidget::ButtonOf(ButtonRef ref) const {
    return ref.cellGroup == kFunctionRowGroup ? functionRowButtons_.at(ref.cellIndex) : gridButtons_.at(ref.cellIndex);
}

CellButton* BoardWidget::ButtonAt(QPoint global) const {
    for (CellButton* b : functionRowButtons_)
        if (QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).contains(global)) return b;
    for (CellButton* b : gridButtons_)
        if (QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).contains(global)) return b;
    return nullptr;
}

namespace {
constexpr int kLongestTabText = 64;
}  // namespace

void BoardWidget::SetTabText(int tabIndex, const std::string& text) {
    // A title is shown as typed: "R&D" is no Alt+D mnemonic. A tab shows a few
    // dozen characters at most; laying out megabytes of a crafted title took a minute.
    QString shown = Q(text.size() > 4096 ? text.substr(0, 4096) : text);
    // The cut at 4096 bytes may split a character, but that many bytes of UTF-8 still decode to
    // far more than 64 units, so the damaged end is dropped here. A title of 70 units keeps 63 and
    // gains the ellipsis.
    if (shown.size() > kLongestTabText) shown = shown.left(kLongestTabText - 1) + QChar(0x2026);
    // Doubled last, so that the extra ampersands do not count towards the limit and no pair is cut
    // in two.
    tabBar_->setTabText(tabIndex, shown.replace('&', "&&"));
}

void BoardWidget::SelectTab(int page) {
    const QSignalBlocker quiet(tabBar_);  // the core draws the page itself
    tabBar_->setCurrentIndex(page - 1);
}

void BoardWidget::RecheckHovering() {
    for (CellButton* b : functionRowButtons_) b->RecheckHovering();
    for (CellButton* b : gridButtons_) b->RecheckHovering();
}

}  // namespace varnholm
