/*
 * Paints small pictures with QPainter shapes, so no image file has to be read. Each public
 * function that returns a picture gets a clear pixmap from ScreenPixmap, then draws back to front
 * in points, with later shapes covering earlier ones. The pixmap follows the device pixel ratio at
 * the moment of the call, and nothing is cached here, so a caller that keeps a result keeps that
 * ratio. A QGuiApplication must exist first, since both the ratio and QPixmap depend on it.
 */
#include "ui/cells/MenuPictures.h"

#include <QGuiApplication>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace varnholm {
namespace {

const QColor kInk(0x3A, 0x45, 0x55);
const QColor kPaper(0xFA, 0xFB, 0xFD);
const QColor kBlue(0x34, 0x6D, 0xA8);

// A transparent pixmap of `points`, in the screen's own pixels: a painter on a
// pixmap of a higher ratio draws finer.
QPixmap ScreenPixmap(QSize points) {
    // The application reports the highest ratio among its screens. At ratio 2, 19 x 19 points
    // become 38 x 38 pixels.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(points * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined pixels, so it must be cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Sheet(QPainter& p, QRectF r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB2), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

}  // namespace

// The fold cuts off the corner by running from `fold` left of it to `fold` below it. The value is
// not clamped, so it has to be smaller than both sides of the sheet.
QPainterPath FoldedPage(QRectF sheet, qreal fold) {
    QPainterPath page;
    page.moveTo(sheet.topLeft());
    page.lineTo(sheet.right() - fold, sheet.top());
    page.lineTo(sheet.right(), sheet.top() + fold);
    page.lineTo(sheet.bottomRight());
    page.lineTo(sheet.bottomLeft());
    page.closeSubpath();
    return page;
}

// Coordinates ending in .5 centre a 1-wide pen on a pixel: an edge at 2.5 covers 2 to 3 at ratio
// 1. A value without a case here would give a fully transparent icon.
QIcon MenuIcon(MenuPicture picture) {
    QPixmap pixmap = ScreenPixmap(QSize(19, 19));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
        case MenuPicture::Cut:
            p.setPen(QPen(kInk, 1.4));
            p.drawLine(QPointF(5, 2), QPointF(12, 12));
            p.drawLine(QPointF(14, 2), QPointF(7, 12));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kBlue, 1.6));
            p.drawEllipse(QRectF(2.5, 11.5, 5, 5));
            p.drawEllipse(QRectF(11.5, 11.5, 5, 5));
            break;
        case MenuPicture::Copy:
            Sheet(p, QRectF(2.5, 2.5, 9, 11));
            // Drawn second, so its paper hides the overlapping part of the sheet behind it.
            Sheet(p, QRectF(7.5, 5.5, 9, 11));
            break;
        case MenuPicture::Paste:
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(0xC8, 0x96, 0x4B));
            p.drawRoundedRect(QRectF(2.5, 3.5, 12, 14), 1.5, 1.5);
            p.setBrush(QColor(0xB0, 0xB8, 0xC4));
            p.drawRect(QRectF(5.5, 1.5, 6, 3));
            Sheet(p, QRectF(8.5, 7.5, 8, 10));
            break;
        case MenuPicture::Clear:
            p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(15, 15));
            p.drawLine(QPointF(15, 4), QPointF(4, 15));
            break;
        case MenuPicture::LinkFile: {
            p.setPen(QPen(kInk, 1));
            p.setBrush(kPaper);
            p.drawPath(FoldedPage(QRectF(4.5, 1.5, 11, 16), 4));
            // These two lines are the flap. They meet the cut corner of the page above, which runs
            // from (11.5, 1.5) to (15.5, 5.5), so they must change together with its rectangle and
            // fold.
            p.drawLine(QPointF(11.5, 1.5), QPointF(11.5, 5.5));
            p.drawLine(QPointF(11.5, 5.5), QPointF(15.5, 5.5));
            break;
        }
        case MenuPicture::LinkFolder:
            p.setPen(QPen(QColor(0xB0, 0x7A, 0x10), 1));
            p.setBrush(QColor(0xF2, 0xB8, 0x3A));
            p.drawRoundedRect(QRectF(1.5, 3.5, 7, 4), 1, 1);
            // The body covers the tab from 5.5 down, leaving only its top 2 points in view.
            p.drawRoundedRect(QRectF(1.5, 5.5, 16, 11), 1.5, 1.5);
            break;
        case MenuPicture::LinkSite:
            p.setPen(QPen(QColor(0x1C, 0x5C, 0xA8), 1));
            p.setBrush(QColor(0x3A, 0x8E, 0xE6));
            p.drawEllipse(QRectF(1.5, 1.5, 16, 16));
            // Without this the inner ellipse would be filled and hide the middle of the disc.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xE8, 0xF3, 0xFF), 1));
            p.drawEllipse(QRectF(6, 1.5, 7, 16));
            p.drawLine(QPointF(1.5, 9.5), QPointF(17.5, 9.5));
            break;
    }
    return QIcon(pixmap);
}

QPixmap SearchLogo(int service, int width, int height) {
    // A coloured tile with a magnifier: no text, so no font is loaded for it.
    const QColor colours[] = {QColor(0x29, 0x32, 0xE1), QColor(0x42, 0x85, 0xF4), QColor(0xFB, 0x60, 0x22),
                              QColor(0x19, 0xB9, 0x55), QColor(0xFF, 0x50, 0x00)};
    QPixmap pm = ScreenPixmap(QSize(width, height));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A number outside the table takes its nearest end: -1 gives the first colour, 9 the last. The
    // upper bound must follow the length of the table.
    p.setBrush(colours[std::clamp(service, 0, 4)]);
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 3, 3);
    // The lens is half the shorter side across. For 40 x 20 it is 10 wide, centred at (19, 9),
    // with a pen of 2; the handle runs from (22.5, 12.5), on the rim, to (26, 16).
    const qreal d = std::min(width, height) * 0.5;
    p.setPen(QPen(Qt::white, std::max(1.5, d / 5)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(width / 2.0 - d / 2 - 1, height / 2.0 - d / 2 - 1, d, d));
    p.drawLine(QPointF(width / 2.0 + d / 4, height / 2.0 + d / 4), QPointF(width / 2.0 + d / 2 + 1, height / 2.0 + d / 2 + 1));
    return pm;
}

QPixmap SearchHint() {
    QPixmap pm = ScreenPixmap(QSize(137, 24));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x9A, 0x6B, 0x00));
    p.setBrush(QColor(0xFF, 0xF4, 0xC8));
    p.drawRoundedRect(QRectF(0.5, 0.5, 136, 23), 4, 4);
    // The text takes the pen's colour, so the pen changes once the outline is done.
    p.setPen(QColor(0x5A, 0x40, 0x00));
    p.drawText(QRect(0, 0, 137, 24), Qt::AlignCenter, "回车即可启动搜索");
    return pm;
}

}  // namespace varnholm
