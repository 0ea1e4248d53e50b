/*
 * Runs a modal-style chooser whose list is rebuilt by the caller's search function on every change
 * of the filter text. Fill stores the results and makes one row for each in the same order, and
 * chosen() maps the current row back to its result by index. The keyboard stays in the filter:
 * FilterKeys passes the moving keys to the list, while Enter reaches the default button.
 */
#include "ui/dialogs/ApplicationPicker.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/FieldLabel.h"

namespace varnholm {
namespace {

// A theme icon by name, or an icon file named by its path.
QIcon ApplicationIcon(const std::string& icon) {
    const QString name = QString::fromStdString(icon);
    // A path that is no regular file gives a null icon, so the row appears without a picture.
    if (name.startsWith('/')) return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    return QIcon::fromTheme(name);
}

// The list takes Up and Down while the filter keeps the keyboard for typing.
class FilterKeys : public QObject {
public:
    explicit FilterKeys(QListWidget* list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown) return false;
        // The list handles the same event at once; returning true then keeps the filter from
        // acting on it too.
        QCoreApplication::sendEvent(list_, event);
        return true;
    }

private:
    QListWidget* list_;
};

}  // namespace

// `search` must be callable, because the first Fill runs before the constructor returns.
ApplicationPicker::ApplicationPicker(Search search, QWidget* parent) : QDialog(parent), search_(std::move(search)) {
    setWindowTitle("添加应用程序");
    auto* layout = new QVBoxLayout(this);
    filter_ = new QLineEdit(this);
    filter_->setPlaceholderText("输入名称或拼音首字母");
    layout->addWidget(FieldLabel("查找：", filter_));
    layout->addWidget(filter_);
    list_ = new QListWidget(this);
    list_->setAccessibleName("应用程序");
    list_->setIconSize(QSize(24, 24));
    list_->setMinimumSize(360, 320);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // With no match there is no current row, so OK leaves the dialog open.
        if (chosen()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, [this] {
        if (chosen()) accept();
    });
    connect(filter_, &QLineEdit::textChanged, this, &ApplicationPicker::Fill);
    filter_->installEventFilter(new FilterKeys(list_, this));
    // The filter starts empty and has sent no textChanged, so the full list is asked for here,
    // after the list exists.
    Fill({});
    filter_->setFocus();
}

// `shown_` and the rows must be replaced together, or chosen() would return the wrong application.
void ApplicationPicker::Fill(const QString& text) {
    shown_ = search_(text.trimmed().toStdString());
    list_->clear();
    for (const FoundItem& app : shown_) {
        auto* row = new QListWidgetItem(ApplicationIcon(app.icon), QString::fromStdString(app.title), list_);
        row->setToolTip(QString::fromStdString(app.target));
    }
    // Selecting the first match lets Enter take it without a move into the list.
    if (!shown_.empty()) list_->setCurrentRow(0);
}

// Returns a copy. It looks only at the current row, which a cancelled dialog still has, so check
// the dialog's result first.
std::optional<FoundItem> ApplicationPicker::chosen() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(shown_.size())) return std::nullopt;
    return shown_[static_cast<std::size_t>(row)];
}

}  // namespace varnholm
