#include "ui/dialogs/DesktopDialogs.h"

#include <QClipboard>
#include <QDBusInterface>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "board/OptionTable.h"
#include "common/BuildSettings.h"

namespace varnholm {

OptionsDialog::OptionsDialog(const Options& options, QWidget* parent) : QDialog(parent), options_(options) {
    setWindowTitle("选项");
    auto* layout = new QVBoxLayout(this);
    for (const OptionField& field : kOptionFields) {
        if (field.inDialog == InDialog::No) continue;
        auto* box = new QCheckBox(QString::fromUtf8(field.boxText.data(), static_cast<qsizetype>(field.boxText.size())), this);
        box->setObjectName(QString::fromUtf8(field.boxId.data(), static_cast<qsizetype>(field.boxId.size())));
        box->setChecked(field.get(options));
        layout->addWidget(box);
        if (field.inDialog == InDialog::Hidden) box->hide();
        boxes_.push_back({&field, box});
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("确定", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

Options OptionsDialog::options() const {
    Options chosen = options_;
    for (const auto& [field, box] : boxes_) field->set(chosen, box->isChecked());
    return chosen;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("关于Ombrel (Varnholm)");
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setAccessibleName("程序图标");
    icon->setPixmap(parent ? parent->windowIcon().pixmap(32, 32) : QPixmap());
    layout->addWidget(icon);
    layout->addWidget(new QLabel("Ombrel (Varnholm)", this));
    layout->addWidget(new QLabel(QString("官网：") + VARNHOLM_HOME_PAGE, this));
    contact_ = new QLabel(QString("<a href=\"#\">邮箱：%1</a>").arg(VARNHOLM_CONTACT), this);
    contact_->setObjectName("contactLink");
    contact_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);  // Tab, then Enter
    connect(contact_, &QLabel::linkActivated, this,
            [] { QGuiApplication::clipboard()->setText(VARNHOLM_CONTACT); });
    layout->addWidget(contact_);
    layout->addWidget(new QLabel("(可单击复制到剪贴板)", this));
    auto* ok = new QPushButton("确定", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

namespace {

// As Qt decides which kind of tray icon to make: a StatusNotifierItem where a
// host has registered with the watcher, an embedded icon otherwise.
bool StatusNotifierHostRunning() {
    QDBusInterface watcher("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher");
    return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

}  // namespace

TrayIcon::TrayIcon(const QIcon& icon, Commands commands, QObject* parent) : QObject(parent), tray_(icon) {
    tray_.setToolTip("Ombrel");
    QAction* toggle = menu_.addAction("显示/隐藏主界面");
    menu_.setDefaultAction(toggle);
    QAction* check = menu_.addAction("查看更新");
    QAction* exit = menu_.addAction("退出");
    connect(toggle, &QAction::triggered, this, [c = commands.toggle] { c(); });
    connect(check, &QAction::triggered, this, [c = commands.checkUpdate] { c(); });
    connect(exit, &QAction::triggered, this, [c = commands.exit] { c(); });
    tray_.setContextMenu(&menu_);
    // In a tray of embedded icons a double click toggles the window and a single
    // click does nothing. A StatusNotifierItem host (Plasma, XFCE's panel) sends
    // no double click: its activation (a left click) and secondary activation
    // (a middle click) toggle it there.
    const bool statusNotifier = StatusNotifierHostRunning();
    connect(&tray_, &QSystemTrayIcon::activated, this,
            [c = commands.toggle, statusNotifier](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::DoubleClick ||
                    (statusNotifier && (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::MiddleClick)))
                    c();
            });
}

bool TrayIcon::AddToTray() {
    // Shown even with no tray yet: Qt then watches for one, and the icon joins
    // a tray that starts (or restarts) later.
    tray_.show();
    return present_ = QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::RemoveFromTray() {
    tray_.hide();
    present_ = false;
}

}  // namespace varnholm
