#pragma once
// The flat, owner-drawn button that shows one cell: icon at the top, the
// shortened title below, a raised edge on hover and a sunken one while pressed.
#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <functional>
#include <string>

#include "board/Board.h"
#include "cells/ButtonGeometry.h"

namespace varnholm {

// What an empty cell's tip says: how to fill it.
inline constexpr const char* kEmptyCellTip =
    "空单元格。右键单击它，选“添加应用程序”或“修改资料和热键”填入程序、文件、文件夹或网址；\n"
    "打开“拖拽模式”后，也可以把文件拖到这里。";

class CellButton : public QAbstractButton {
    Q_OBJECT
public:
    CellButton(CellGroup cellGroup, int cellIndex, const QString& keyLabel, const QFont& keyLabelFont, QWidget* parent);

    CellGroup cellGroup() const { return cellGroup_; }
    int cellIndex() const { return cellIndex_; }
    ButtonRef ref() const { return {cellGroup_, cellIndex_}; }

    // Puts a cell on the button: icon (kept when `icon` is null), shortened title, tooltip.
    void ShowCell(const std::string& title, const std::string& path, const QImage* icon);
    // The tip shown on hover (rich text, lines at most 400 pixels wide); empty for an empty cell.
    QString tipText() const;
    void BlankButton();
    // A few blinks of a coloured frame, to show where the cell lives.
    void Flash();
    bool flashing() const { return flashesLeft_ > 0; }

    bool hovering() const { return hovering_; }
    // After a menu or a drag held the pointer, no leave event may have come:
    // the raised frame follows where the pointer is now.
    void RecheckHovering();
    const QImage& icon() const { return icon_; }

    // Asked at the release of the left button over the button.
    std::function<bool()> isDragging = [] { return false; };

signals:
    void openRequested(varnholm::CellButton* button);
    // A right click (or the menu key) asks for the cell command menu at `at` (screen coordinates).
    // `byKeyboard`: opened by the menu key or Shift+F10, at the cell.
    void menuRequested(varnholm::CellButton* button, QPoint at, bool byKeyboard);
    // An arrow key while the button has the keyboard: the board moves it on.
    void arrowPressed(varnholm::CellButton* button, int key);
    // Files or folders dropped from a file manager, local paths in the drop's order.
    void filesDropped(varnholm::CellButton* button, const QStringList& paths);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void SetHovering(bool on);
    void ShowMenuAtCell();
    // What is left for the caption beside the icon.
    Rect CaptionArea(bool pressed) const;
    // The wrapped caption's size in `area`, measured once per caption, area size and font.
    QSize CaptionBlock(const QRect& area) const;

    CellGroup cellGroup_;
    int cellIndex_;
    QImage icon_;
    bool hovering_ = false;
    bool inMouseRelease_ = false;
    int flashesLeft_ = 0;
    QString keyLabel_;
    QFont keyLabelFont_;
    int keyLabelWidth_ = 17;
    mutable QString measuredCaption_;
    mutable QSize measuredArea_;
    mutable QFont measuredFont_;
    mutable QSize measuredBlock_;
    QString tip_;
};

}  // namespace varnholm
