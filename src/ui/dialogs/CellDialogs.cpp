/*
 * Builds the dialogs that edit a cell, link a site and rename a page, from shared helpers for the
 * text fields and the button row. Nothing is stored from here: the edited values stay in the
 * widgets, and the caller reads them through the accessors after the dialog was accepted. Only the
 * modify dialog can refuse OK, by overriding accept().
 */
#include "ui/dialogs/CellDialogs.h"
#include "ui/dialogs/FieldLabel.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace varnholm {
namespace {

// The dialog owns the returned box. `QDialog::accept` is virtual, so the connection still reaches
// an override such as ModifyCellDialog::accept.
QDialogButtonBox* OkCancel(QDialog* dialog, const QString& ok = "确定", const QString& cancel = "取消") {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* okButton = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    okButton->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// `id` becomes the object name, by which the field can be found among the dialog's children.
QLineEdit* Edit(const std::string& text, const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(id);
    edit->setMinimumWidth(320);
    return edit;
}

}  // namespace

// Gives an empty string when the user cancels; the browse buttons rely on that to leave the target
// alone.
QString PickFile(QWidget* parent) { return QFileDialog::getOpenFileName(parent, QString(), QString(), "所有文件(*)"); }

QString PickFolder(QWidget* parent) { return QFileDialog::getExistingDirectory(parent, "请选择目录："); }

ModifyCellDialog::ModifyCellDialog(const std::string& title, const std::string& target, HotkeyCode hotkey, QWidget* parent)
    : QDialog(parent), originalTarget_(target) {
    setWindowTitle("修改快捷方式");
    // Only defaults: the click handlers read these members when clicked, so a caller may replace
    // them after construction. They must never be left empty.
    pickFile = [this] { return PickFile(this); };
    pickFolder = [this] { return PickFolder(this); };
    auto* layout = new QGridLayout(this);
    titleEdit_ = Edit(title, "titleEdit", this);
    targetEdit_ = Edit(target, "targetEdit", this);
    hotkeyEdit_ = new HotkeyEdit(this);
    hotkeyEdit_->setObjectName("hotkeyEdit");
    hotkeyEdit_->setValue(ToControlValue(hotkey));
    auto* browseFile = new QPushButton("浏览文件", this);
    browseFile->setObjectName("browseFile");
    auto* browseFolder = new QPushButton("浏览目录", this);
    browseFolder->setObjectName("browseFolder");
    // Push buttons in a dialog are auto-default, so a focused browse button would take Enter away
    // from OK.
    for (QPushButton* b : {browseFile, browseFolder}) b->setAutoDefault(false);
    connect(browseFile, &QPushButton::clicked, this, [this] {
        const QString path = pickFile();
        if (!path.isEmpty()) targetEdit_->setText(path);  // the title stays as it is
    });
    connect(browseFolder, &QPushButton::clicked, this, [this] {
        const QString path = pickFolder();
        if (!path.isEmpty()) targetEdit_->setText(path);
    });
    AddFieldRow(layout, 0, "标题：", titleEdit_);
    AddFieldRow(layout, 1, "目标：", targetEdit_);
    layout->addWidget(browseFile, 2, 1);
    layout->addWidget(browseFolder, 2, 2);
    AddFieldRow(layout, 3, "热键：", hotkeyEdit_);
    layout->addWidget(OkCancel(this), 4, 0, 1, 3);
    titleEdit_->setFocus();
}

// The check runs only if one is set and the target differs from the one the dialog opened with. A
// cell whose old target no longer opens can thus still get a new title or hotkey. On refusal
// QDialog::accept is not called, so the dialog stays open with the typed text kept and the focus
// on the target.
void ModifyCellDialog::accept() {
    // Said before it is saved: a typed name that opens nothing (a program not on the search path, a typo).
    if (checkTarget && target() != originalTarget_ && !checkTarget(target())) {
        targetEdit_->setFocus();
        return;
    }
    QDialog::accept();
}

// The two helpers are labels with a dummy link: a click only emits linkActivated, as QLabel opens
// no link itself unless told to.
LinkSiteDialog::LinkSiteDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("关联网址");
    auto* layout = new QGridLayout(this);
    titleEdit_ = Edit("", "titleEdit", this);
    addressEdit_ = Edit("http://", "addressEdit", this);
    auto* http = new QLabel("<a href=\"#\">http://</a>", this);
    http->setObjectName("httpButton");
    auto* www = new QLabel("<a href=\"#\">www.</a>", this);
    www->setObjectName("wwwButton");
    for (QLabel* link : {http, www})  // Tab reaches them, Enter follows them
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(http, &QLabel::linkActivated, this, [this] { ClickHttp(); });
    connect(www, &QLabel::linkActivated, this, [this] { ClickWww(); });
    AddFieldRow(layout, 0, "标题：", titleEdit_);
    AddFieldRow(layout, 1, "网址：", addressEdit_);
    layout->addWidget(http, 2, 1);
    layout->addWidget(www, 2, 2);
    layout->addWidget(OkCancel(this), 3, 0, 1, 3);
    titleEdit_->setFocus();
}

// Neither helper looks at what the box holds already, as they always have.
void LinkSiteDialog::ClickHttp() {
    addressEdit_->setText("http://" + addressEdit_->text());
    addressEdit_->setFocus();
    addressEdit_->setCursorPosition(static_cast<int>(addressEdit_->text().size()));
}

void LinkSiteDialog::ClickWww() {
    addressEdit_->setText(addressEdit_->text() + "www.");
    addressEdit_->setFocus();
    addressEdit_->setCursorPosition(static_cast<int>(addressEdit_->text().size()));
}

PageTitleDialog::PageTitleDialog(const std::string& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle("修改标题");
    auto* layout = new QGridLayout(this);
    edit_ = Edit(title, "titleEdit", this);
    layout->addWidget(FieldLabel("标题：", edit_), 0, 0);
    layout->addWidget(edit_, 0, 1);
    // The keys named on the buttons need no code here: Enter presses the default button and
    // QDialog itself rejects on Esc.
    layout->addWidget(OkCancel(this, "确定(Enter)", "取消(ESC)"), 1, 0, 1, 2);
    edit_->setFocus();
}

}  // namespace varnholm
