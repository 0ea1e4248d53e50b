// The main window's keyboard and mouse: every key and mouse message of the
// window passes here before the widget it is meant for.
#include <QApplication>

#include "app/CQueltDlg.h"
#include "hotkeys/QtKeys.h"

namespace varnholm {

// The cast gives null for a receiver that is not a widget, such as a QWindow, so its events are
// ignored like those of widgets in other top-level windows.
bool CQueltDlg::InThisWindow(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == this;
}

// Compares screen rectangles instead of asking Qt for the widget under the pointer, so the moving
// label lying over a button does not hide it. A 50 pixel wide button at x 100 covers 100 to 149.
CButtonST* CQueltDlg::ButtonAt(QPoint global) const {
    for (CButtonST* b : functionRowButtons_)
        if (b && QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).contains(global)) return b;
    for (CButtonST* b : gridButtons_)
        if (b && QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).contains(global)) return b;
    return nullptr;
}

CButtonST* CQueltDlg::ButtonOf(ButtonRef ref) const {
    // A group other than the function row is looked up in the grid, and at() throws when the index
    // is outside the chosen array.
    return ref.cellGroup == kFunctionRowGroup ? functionRowButtons_.at(ref.cellIndex) : gridButtons_.at(ref.cellIndex);
}

// Returning true keeps an event from its widget. Keys may be swallowed that way, but mouse events
// are only observed, so buttons and check boxes still get their clicks. While a modal dialog is
// open, neither is acted on.
bool CQueltDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (!InThisWindow(watched) || QApplication::activeModalWidget()) return false;
            return HandleKey(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (InThisWindow(watched) && !QApplication::activeModalWidget())
                HandleMouse(event->type(), static_cast<QMouseEvent*>(event));
            return false;
        default: return false;
    }
}

bool CQueltDlg::HandleKey(QKeyEvent* e) {
    const bool inSearch = focusWidget() == searchEdit_;
    const KeyAction action = DecideKey(VirtualKeyOf(*e), e->modifiers() & Qt::KeypadModifier, inSearch,
                                       board_.run.dragging);
    // Repeats of keys with PassOn still go through, so holding down such a key keeps working in
    // the focused widget.
    if (e->isAutoRepeat() && action.kind != KeyAction::PassOn) return true;  // one launch per press
    switch (action.kind) {
        case KeyAction::PassOn: return false;
        case KeyAction::Consume: return true;
        case KeyAction::ShowPage: SelectPage(action.value); return true;
        case KeyAction::LaunchFunction: LaunchTarget(board_.functionRow[action.value].path, *this, opener_); return true;
        case KeyAction::LaunchGrid:
            LaunchTarget(board_.GridCell(board_.run.currentPage, action.value).path, *this, opener_);
            return true;
        case KeyAction::CancelDrag: CancelDrag(); return true;
        case KeyAction::HideWindow: HideForLaunch(*this); return true;
        case KeyAction::FocusSearch:
            searchEdit_->setFocus(Qt::TabFocusReason);
            searchEdit_->selectAll();
            updatePicture_->show();
            return true;
        case KeyAction::SearchEnter:
        case KeyAction::SearchTab:
            searchEdit_->clearFocus();
            setFocus();
            updatePicture_->hide();
            return true;
        case KeyAction::EndProgram:
            // Esc in the search box ends the program, as it always has; every change is already saved.
            QApplication::quit();
            return true;
    }
    return true;
}

void CQueltDlg::HandleMouse(QEvent::Type type, QMouseEvent* e) {
    const QPoint global = e->globalPosition().toPoint();
    CButtonST* under = ButtonAt(global);
    if (!under) return;  // a release away from every button leaves a drag pending
    RunState& run = board_.run;
    // Qt sends a double click in place of the second press, so both must be able to start a drag.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && e->button() == Qt::LeftButton) {
        OnDragPress(board_, under->ref());
    } else if (type == QEvent::MouseMove && run.dragging && run.dragSource) {
        // Override cursors form a stack. The flag lets one drag push a single cursor, however many
        // moves arrive, so one restore brings the old one back.
        if (!dragCursor_) {
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
            dragCursor_ = true;
        }
        CButtonST* source = ButtonOf(*run.dragSource);
        if (under != source || !QRect(source->mapToGlobal(QPoint(0, 0)), source->size()).contains(global)) {
            movingLabel_->setText("Moving......");
            // The label's corner sits 5 pixels up and left of the pointer: at client position
            // (200, 120) it is placed at (195, 115).
            const QPoint at = client_->mapFromGlobal(global) - QPoint(5, 5);
            movingLabel_->setGeometry(at.x(), at.y(), 70, 25);
            movingLabel_->show();
            movingLabel_->raise();
        }
    } else if (type == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton && run.dragging) {
        DropOn(under);
    }
}

void CQueltDlg::DropOn(CButtonST* target) {
    movingLabel_->hide();
    // The cursor is restored before the overwrite question, which would otherwise appear with the
    // drag cursor still set.
    if (dragCursor_) {
        QApplication::restoreOverrideCursor();
        dragCursor_ = false;
    }
    RunState& run = board_.run;
    const DropDecision decision = OnDragRelease(board_, target->ref());
    bool move = decision.kind == DropDecision::Move;
    if (decision.kind == DropDecision::AskOverwrite) move = Ask("是否覆盖？", "注意！");
    if (move && run.dragSource) {
        const ButtonRef source = *run.dragSource;
        // Read before MoveCell, because afterwards the target holds the moved cell and the id of
        // the replaced one is lost.
        const std::int32_t replacedId = board_.CellOf(target->ref()).hotkeyId;
        if (MoveCell(board_, run.iconsDir, source, target->ref(), run.dragSourcePage, run.currentPage)) {
            // Grid buttons are shared by the pages. After a drag from page 2 to page 3 the
            // source's button shows a cell of page 3 and must not be blanked, while the function
            // row is visible on each page.
            if (source.cellGroup == kFunctionRowGroup || run.dragSourcePage == run.currentPage)
                ButtonOf(source)->BlankButton();
            ShowCellOn(target);
            RehomeMovedHotkey(board_, target->ref(), replacedId, hotkeys_, *this);
        }
    }
    // Reached on refusal and failure too, so no source is left over for a later drag.
    run.dragSource.reset();
    SaveBoard();
}

// With dragging cleared, the button release that follows is no drop, since HandleMouse checks that
// flag. The board is neither changed nor saved here.
void CQueltDlg::CancelDrag() {
    movingLabel_->hide();
    board_.run.dragging = false;
    board_.run.dragSource.reset();
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (dragCursor_) {
        QApplication::restoreOverrideCursor();
        dragCursor_ = false;
    }
}

}  // namespace varnholm
