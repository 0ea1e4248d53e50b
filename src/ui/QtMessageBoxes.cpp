#include "ui/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace varnholm {
namespace {

// A box with our own Chinese button texts, centred on the screen when no window of ours is up to own it.
bool Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const std::string& text, bool question,
          bool noByDefault = false) {
    QMessageBox box(icon, caption, QString::fromStdString(text), QMessageBox::NoButton, parent);
    box.setAccessibleDescription(QString::fromStdString(text));  // read out when the box appears
    QPushButton* yes = nullptr;
    if (question) {
        yes = box.addButton("是", QMessageBox::YesRole);
        QPushButton* no = box.addButton("否", QMessageBox::NoRole);
        box.setDefaultButton(noByDefault ? no : yes);
    } else {
        box.setDefaultButton(box.addButton("确定", QMessageBox::AcceptRole));
    }
    if (!parent) {
        box.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = box.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            box.move(frame.topLeft());
        }
    }
    box.exec();
    return question && box.clickedButton() == yes;
}

}  // namespace

// Over the dialog that asked, else over the main window while it is on screen.
QWidget* QtMessageBoxes::Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return owner_ && owner_->isVisible() ? owner_.data() : nullptr;
}

void QtMessageBoxes::Tell(const std::string& text) {
    Show(Parent(), QMessageBox::Information, QCoreApplication::applicationName(), text, false);
}

void QtMessageBoxes::Notify(const std::string& text, const std::string& caption) {
    Show(Parent(), QMessageBox::NoIcon, QString::fromStdString(caption), text, false);
}

void QtMessageBoxes::Fail(const std::string& text) { Show(Parent(), QMessageBox::Critical, "错误", text, false); }

bool QtMessageBoxes::Ask(const std::string& text, const std::string& caption) {
    return Show(Parent(), QMessageBox::Question, QString::fromStdString(caption), text, true);
}

bool QtMessageBoxes::AskDefaultNo(const std::string& text, const std::string& caption) {
    return Show(Parent(), QMessageBox::Question, QString::fromStdString(caption), text, true, true);
}

bool QtMessageBoxes::AskPlain(const std::string& text, const std::string& caption) {
    return Show(Parent(), QMessageBox::NoIcon, QString::fromStdString(caption), text, true);
}

}  // namespace varnholm
