#pragma once
// Find as you type: the list under the search box while it has text, the best
// matches among the cells of every page and the installed applications.
// Down / Up choose, Enter opens the chosen line, Shift+Enter shows a chosen
// cell, Esc closes the list; with nothing chosen every key keeps its meaning.
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <vector>

#include "app/Launcher.h"
#include "platform/linux/DrawnIcons.h"

namespace varnholm {

class FindPopup {
public:
    // The rows' icons are this many pixels wide at a device pixel ratio of 1.
    static constexpr int kIconSide = 20;

    // `cellPicture` gives the picture a found cell shows (none: a null image); `leaveBox` takes the
    // keyboard out of the search box before a chosen line is opened.
    FindPopup(QWidget* area, QLineEdit* box, Launcher& core,
              std::function<QImage(const FoundItem&)> cellPicture, std::function<void()> leaveBox);

    // The search box's text changed.
    void Update(const QString& text);
    // A key pressed in the search box; true when the list took it.
    bool HandleKey(const QKeyEvent& e);
    void Hide();
    // Null until something is typed: start-up does not pay for the list.
    QListWidget* list() const { return list_; }
    bool Holds(QObject* object) const;
    // The applications' icons drawn elsewhere; the list draws those it does not hold itself.
    void SetDrawnIcons(std::shared_ptr<const DrawnIcons> icons);

private:
    QListWidget* List();
    void Open(int row, bool showOnly);
    QIcon CellIcon(const QImage& picture);
    QIcon ApplicationIcon(const std::string& icon);

    QWidget* area_;
    QLineEdit* box_;
    Launcher& core_;
    std::function<QImage(const FoundItem&)> cellPicture_;
    std::function<void()> leaveBox_;
    QListWidget* list_ = nullptr;
    std::vector<FoundItem> found_;
    // The rows' icons, kept for the next keystrokes: the toolkit keeps every icon's
    // scaled pixmap in its pixmap cache under the icon's own key, so an icon made
    // anew for each row of each keystroke left a new pixmap there each time (about
    // 7 KB a keystroke, until the cache's 10 MB were full).
    QHash<qint64, QIcon> cellIcons_;          // by the cell picture's cache key
    QHash<QString, QIcon> applicationIcons_;  // by the icon's name or file (theme icons the toolkit keeps itself)
    std::shared_ptr<const DrawnIcons> drawnIcons_;
};

}  // namespace varnholm
