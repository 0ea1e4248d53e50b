/*
 * Shows the core's messages as modal Qt boxes, each call returning once the user has closed its
 * box; Parent picks the window they belong to.
 */
#include "app/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace varnholm {

// Over the dialog that asked, else over the main window while it is on screen.
QWidget* QtMessageBoxes::Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // With the main window hidden or gone the box gets no parent and stands alone.
    return owner_ && owner_->isVisible() ? owner_.data() : nullptr;
}

void QtMessageBoxes::Tell(const std::string& text) {
    QMessageBox::information(Parent(), QCoreApplication::applicationName(), QString::fromStdString(text));
}

void QtMessageBoxes::Fail(const std::string& text) {
    QMessageBox::critical(Parent(), "错误", QString::fromStdString(text));
}

bool QtMessageBoxes::Ask(const std::string& text, const std::string& caption) {
    // Enter accepts, as Yes is the default button.
    return QMessageBox::question(Parent(), QString::fromStdString(caption), QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace varnholm
