#include "ui/window/FindPopup.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "ui/FreedMemory.h"

namespace varnholm {

FindPopup::FindPopup(QWidget* area, QLineEdit* box, Launcher& core,
                     std::function<QImage(const FoundItem&)> cellPicture, std::function<void()> leaveBox)
    : area_(area), box_(box), core_(core), cellPicture_(std::move(cellPicture)),
      leaveBox_(std::move(leaveBox)) {}

namespace {

constexpr int kTargetRole = Qt::UserRole + 1;

// Rows dragged onto a cell carry what they open as a file, as a file manager's do: a cell's
// file or folder, an application's .desktop file (the cell is then titled by its name).
class FindList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override { return {"text/uri-list"}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QList<QUrl> urls;
        for (const QListWidgetItem* item : items)
            if (const QString target = item->data(kTargetRole).toString(); target.startsWith('/'))
                urls << QUrl::fromLocalFile(target);
        if (urls.isEmpty()) return nullptr;  // an address or a program name: nothing a cell takes as dropped
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }
};

// A few pages' worth of cells, and more applications than a search meets in a while; past that the
// oldest do not matter more than the newest, and all go.
constexpr qsizetype kKeptIcons = 128;
}  // namespace

QIcon FindPopup::CellIcon(const QImage& picture) {
    if (picture.isNull()) return {};
    if (const auto kept = cellIcons_.constFind(picture.cacheKey()); kept != cellIcons_.constEnd()) return *kept;
    if (cellIcons_.size() >= kKeptIcons) cellIcons_.clear();
    return *cellIcons_.insert(picture.cacheKey(), QIcon(QPixmap::fromImage(picture)));
}

QIcon FindPopup::ApplicationIcon(const std::string& icon) {
    if (icon.empty()) return {};
    const QString name = QString::fromStdString(icon);
    if (const auto kept = applicationIcons_.constFind(name); kept != applicationIcons_.constEnd()) return *kept;
    // Drawn for fewer pixels than the list has now (a screen of a higher scale came): drawn here.
    const qreal ratio = list_ ? list_->devicePixelRatioF() : qApp->devicePixelRatio();
    const qreal drawnRatio = drawnIcons_ ? qreal(drawnIcons_->side()) / kIconSide : 0;
    std::optional<DrawnIcon> drawn = drawnRatio >= ratio - 0.01 ? drawnIcons_->Find(icon) : std::nullopt;
    if (!drawn && icon[0] != '/') return QIcon::fromTheme(name);  // the toolkit keeps theme icons by name
    if (applicationIcons_.size() >= kKeptIcons) applicationIcons_.clear();
    if (!drawn) return *applicationIcons_.insert(name, QIcon(name));
    if (drawn->pixels.empty()) return *applicationIcons_.insert(name, QIcon());  // the theme has none
    QImage image(reinterpret_cast<const uchar*>(drawn->pixels.data()), static_cast<int>(drawn->width),
                 static_cast<int>(drawn->height), QImage::Format_ARGB32_Premultiplied);
    // A deep copy: an image over the vector's pixels would share them, and they go with `drawn`.
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    pixmap.setDevicePixelRatio(drawnRatio);
    return *applicationIcons_.insert(name, QIcon(pixmap));
}

void FindPopup::SetDrawnIcons(std::shared_ptr<const DrawnIcons> icons) {
    drawnIcons_ = std::move(icons);
    applicationIcons_.clear();  // what the rows show from now on comes from the new drawing
}

QListWidget* FindPopup::List() {
    if (list_) return list_;
    list_ = new FindList(area_);
    list_->setObjectName("findList");
    list_->setDragEnabled(true);
    list_->setDragDropMode(QAbstractItemView::DragOnly);
    list_->setDefaultDropAction(Qt::CopyAction);
    list_->setAccessibleName("查找结果");
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setIconSize(QSize(kIconSide, kIconSide));
    list_->hide();
    QObject::connect(list_, &QListWidget::itemClicked, list_, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row < 0 || row >= static_cast<int>(found_.size())) return;
        Open(row, false);
    });
    return list_;
}

void FindPopup::Update(const QString& text) {
    found_ = core_.Find(text.toStdString());
    if (found_.empty() && !list_) return;
    List()->clear();
    if (found_.empty()) {
        list_->hide();
        GiveBackFreedMemorySoon();
        return;
    }
    for (const FoundItem& item : found_) {
        const QIcon icon = item.isCell ? CellIcon(cellPicture_(item)) : ApplicationIcon(item.icon);
        auto* row = new QListWidgetItem(icon, QString::fromStdString(item.title + "    " + item.place));
        row->setData(Qt::AccessibleTextRole, QString::fromStdString(SpokenName(item)));
        row->setData(kTargetRole, QString::fromStdString(item.target));
        list_->addItem(row);
    }
    const QRect box = box_->geometry();
    const int rowHeight = std::max(22, list_->sizeHintForRow(0));
    const int height = std::min(area_->height() - box.bottom() - 4,
                                rowHeight * static_cast<int>(found_.size()) + 2 * list_->frameWidth());
    list_->setGeometry(box.left(), box.bottom() + 1, std::max(box.width() * 2, 280), height);
    list_->setCurrentRow(-1);
    list_->show();
    list_->raise();
}

bool FindPopup::HandleKey(const QKeyEvent& e) {
    if (!list_ || !list_->isVisible() || box_->window()->focusWidget() != box_) return false;
    const int rows = list_->count();
    const int current = list_->currentRow();
    switch (e.key()) {
        case Qt::Key_Down: list_->setCurrentRow(std::min(current + 1, rows - 1)); return true;
        // Up from the first row gives -1, no selection; Enter is then not taken here and goes on
        // to the window's own key rules.
        case Qt::Key_Up: list_->setCurrentRow(current <= 0 ? -1 : current - 1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (current < 0 || current >= static_cast<int>(found_.size())) return false;
            Open(current, e.modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_Escape:
            // Closes the list only; Esc again, with no list, does what Esc in the search box does.
            Hide();
            return true;
        default: return false;
    }
}

void FindPopup::Open(int row, bool showOnly) {
    const FoundItem chosen = found_[row];
    // Out of the search box, as after a search: the window's keys act again.
    list_->hide();
    leaveBox_();
    // The query is spent: the box is left empty for the next one.
    if (!showOnly) box_->clear();
    if (showOnly) core_.ShowFound(chosen);
    else core_.OpenFound(chosen);
}

void FindPopup::Hide() {
    if (!list_) return;
    list_->hide();
    list_->setCurrentRow(-1);
}

bool FindPopup::Holds(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    // Mouse events arrive at the list's viewport or scroll bars, so child widgets count too.
    return list_ && widget && (widget == list_ || list_->isAncestorOf(widget));
}

}  // namespace varnholm
