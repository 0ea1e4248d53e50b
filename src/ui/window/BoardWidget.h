#pragma once
// The board on the window: the function-key row, the ten page tabs and the
// 34 cells of the page shown. It draws what it is told and says what the user
// did to a cell or a tab; the window decides what that means.
#include <QFont>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "board/Board.h"
#include "ui/cells/CellButton.h"

namespace varnholm {

// The page tabs: never narrower than the width set at start-up, and a menu
// for the tab under a right click, or for the chosen tab from the keyboard
// (the menu key, Shift+F10).
class PageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    int minimumTabWidth = 0;
    std::function<void(int tabIndex, QPoint global)> menuRequested;

protected:
    QSize tabSizeHint(int index) const override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MenuAtTab(int index, QPoint at);
};

class BoardWidget : public QWidget {
    Q_OBJECT
public:
    // `area` is the board's place on `parent`; `tabArea` the page tabs' and the grid's within it.
    BoardWidget(QWidget* parent, const QRect& area, const QRect& tabArea, const QFont& keyLabelFont);

    CellButton* ButtonOf(ButtonRef ref) const;
    // The button under a point on the screen, or null.
    CellButton* ButtonAt(QPoint global) const;
    CellButton* functionRowButton(int row) const { return functionRowButtons_[row]; }
    CellButton* gridButton(int slot) const { return gridButtons_[slot]; }
    PageTabBar* tabBar() const { return tabBar_; }

    void SetTabText(int tabIndex, const std::string& text);
    // Shows a page's tab as chosen without telling anyone.
    void SelectTab(int page);
    // After a drag held the pointer: each button's raised frame follows the pointer.
    void RecheckHovering();

    // Asked by a button at the release of the left button over it.
    std::function<bool()> isDragging = [] { return false; };

signals:
    void openRequested(varnholm::ButtonRef button);
    void cellMenuRequested(varnholm::CellButton* button, QPoint global, bool byKeyboard);
    void filesDropped(varnholm::ButtonRef button, const QStringList& paths);
    // The user chose page 1 to 10.
    void pageChosen(int page);
    void tabMenuRequested(int tabIndex, QPoint global);

private:
    CellButton* MakeButton(CellGroup group, int index, const QString& label, const QRect& rect, QWidget* parent);
    // Tab and Shift+Tab: the function row, the tabs, then the cells of the page, each row left to right.
    void ChainFocus();

    QFont keyLabelFont_;
    QWidget* tabControl_ = nullptr;  // the tabs and the grid
    PageTabBar* tabBar_ = nullptr;
    std::array<CellButton*, kFunctionKeyCount> functionRowButtons_{};
    std::array<CellButton*, kSlotsPerPage> gridButtons_{};
};

}  // namespace varnholm
