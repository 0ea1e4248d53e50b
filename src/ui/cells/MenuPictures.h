#pragma once
// Our own pictures for the menus and the search row, drawn in the screen's own
// pixels, and the folded page they share with the cells' pictures.
#include <QIcon>
#include <QPainterPath>
#include <QPixmap>

namespace varnholm {

enum class MenuPicture { Cut, Copy, Paste, Clear, LinkFile, LinkFolder, LinkSite };

// A sheet of paper whose top right corner is folded `fold` in.
QPainterPath FoldedPage(QRectF sheet, qreal fold);
// 19 x 19, for the cell command menu.
QIcon MenuIcon(MenuPicture picture);
// A search service's logo (a coloured tile with a magnifier), and the search box's hint.
QPixmap SearchLogo(int service, int width, int height);
QPixmap SearchHint();

}  // namespace varnholm
