#pragma once
// Find as you type: the list under the search box while it has text, the best
// matches among the cells of every page and the installed applications.
// Down / Up choose, Enter opens the chosen line, Shift+Enter shows a chosen
// cell, Esc closes the list; with nothing chosen every key keeps its meaning.
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <vector>

#include "app/Launcher.h"

namespace varnholm {

class FindPopup {
public:
    // `cellIcon` gives the picture a found cell shows; `leaveBox` takes the
    // keyboard out of the search box before a chosen line is opened.
    // `core` is asked for when the list is used: the window may be built before the core is.
    FindPopup(QWidget* area, QLineEdit* box, std::function<Launcher&()> core,
              std::function<QIcon(const FoundItem&)> cellIcon, std::function<void()> leaveBox);

    // The search box's text changed.
    void Update(const QString& text);
    // A key pressed in the search box; true when the list took it.
    bool HandleKey(const QKeyEvent& e);
    void Hide();
    // Null until something is typed: start-up does not pay for the list.
    QListWidget* list() const { return list_; }
    bool Holds(QObject* object) const;

private:
    QListWidget* List();
    void Open(int row, bool showOnly);

    QWidget* area_;
    QLineEdit* box_;
    std::function<Launcher&()> core_;
    std::function<QIcon(const FoundItem&)> cellIcon_;
    std::function<void()> leaveBox_;
    QListWidget* list_ = nullptr;
    std::vector<FoundItem> found_;
};

}  // namespace varnholm
