// The main window's keyboard and mouse: every key and mouse message of the
// window passes here before the widget it is meant for.
#include <QApplication>
#include <QMenuBar>
#include <QWindow>

#include "ui/window/MainWindow.h"
#include "ui/QtKeys.h"
#include "ui/cells/MenuPictures.h"

namespace varnholm {

bool MainWindow::InThisWindow(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == this;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Expose:
            if (watched == static_cast<QObject*>(windowHandle()) && windowHandle()->isExposed()) FirstPaintStep(true, false);
            return false;
        case QEvent::KeyPress: {
            if (!InThisWindow(watched) || QApplication::activeModalWidget()) return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            // A menu opened from the keyboard starts on its first item, so a screen reader reads it at once.
            menuByKeyboard_ = key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier)) ||
                              (watched == row_.searchPicture && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return));
            return HandleKey(static_cast<QKeyEvent*>(event));
        }
        case QEvent::MouseButtonPress:
            if (watched == row_.searchPicture && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                ShowSearchMenu();
                return true;
            }
            [[fallthrough]];
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // The find list lies over the cells: what happens on it is the list's.
            if (InThisWindow(watched) && !QApplication::activeModalWidget() &&
                !find_->Holds(watched))
                HandleMouse(event->type(), static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::FocusIn:
            if (watched == row_.searchEdit) ShowSearchHint();
            return false;
        case QEvent::FocusOut:
            // The hint and the find list belong to the search box while it has the keyboard; a
            // menu of its own (its context menu) is no loss of it.
            if (watched == row_.searchEdit && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                row_.searchHint->hide();
                find_->Hide();
            }
            return false;
        default: return false;
    }
}

KeyFocus MainWindow::Focus() const {
    const QWidget* focused = focusWidget();
    if (focused == row_.searchEdit) return KeyFocus::SearchBox;
    if (qobject_cast<const QMenuBar*>(focused)) return KeyFocus::MenuBar;
    if (focused && focused != this && (focused->focusPolicy() & Qt::TabFocus)) return KeyFocus::Control;
    return KeyFocus::Window;
}

bool MainWindow::HandleKey(QKeyEvent* e) {
    if (find_->HandleKey(*e)) return true;
    switch (core_.Key(VirtualKeyOf(*e), e->modifiers() & Qt::KeypadModifier, Focus(),
                       e->modifiers() & Qt::ShiftModifier, e->isAutoRepeat())) {
        case KeyOutcome::PassOn: return false;
        case KeyOutcome::Handled: return true;
        case KeyOutcome::DragCancelled:
            if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
            EndDragFeedback();
            return true;
        case KeyOutcome::FocusSearch:
            row_.searchEdit->setFocus(Qt::TabFocusReason);
            row_.searchEdit->selectAll();
            ShowSearchHint();
            return true;
        case KeyOutcome::LeaveSearch:  // Enter: the search
            row_.searchEdit->clearFocus();
            DoSearch();
            return true;
        case KeyOutcome::TabOutOfSearch:
            row_.searchHint->hide();
            find_->Hide();
            return false;  // the search box hands the focus on, as Tab does in any dialog
    }
    return true;
}

void MainWindow::ShowSearchHint() {
    if (row_.searchHint->pixmap().isNull()) row_.searchHint->setPixmap(SearchHint());  // drawn the first time
    row_.searchHint->show();
}

void MainWindow::HandleMouse(QEvent::Type type, QMouseEvent* e) {
    const QPoint global = e->globalPosition().toPoint();
    CellButton* under = board_ ? board_->ButtonAt(global) : nullptr;
    if (!under) return;  // a release away from every button leaves a drag pending
    const RunState& run = core_.run();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && e->button() == Qt::LeftButton) {
        core_.PressOn(under->ref());
    } else if (type == QEvent::MouseMove && run.dragging && run.dragSource) {
        if (!dragCursor_) {
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
            dragCursor_ = true;
        }
        CellButton* source = ButtonOf(*run.dragSource);
        if (under != source || !QRect(source->mapToGlobal(QPoint(0, 0)), source->size()).contains(global)) {
            row_.movingLabel->setText("Moving......");
            const QPoint at = client_->mapFromGlobal(global) - QPoint(5, 5);
            row_.movingLabel->setGeometry(at.x(), at.y(), 70, 25);
            row_.movingLabel->show();
            row_.movingLabel->raise();
        }
    } else if (type == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton && run.dragging) {
        EndDragFeedback();
        core_.DropOn(under->ref());
        board_->RecheckHovering();
    }
}

void MainWindow::EndDragFeedback() {
    row_.movingLabel->hide();
    if (dragCursor_) {
        QApplication::restoreOverrideCursor();
        dragCursor_ = false;
    }
}

}  // namespace varnholm
