#include "ui/window/WindowMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace varnholm {
namespace {

DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics fm(font);
    return {(fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2, fm.height()};
}

// The room the window takes: the client area, the menu bar (about a line and a half) and the
// frame's title bar and borders (the window manager's, unknown until mapped: room for a common one).
QSize Needed(const QFont& font, const DialogUnits& du) {
    return {du.X(kDialogWidthDlu) + 8, du.Y(kDialogHeightDlu) + QFontMetrics(font).height() * 3 / 2 + 40};
}

}  // namespace

WindowMetrics WindowMetrics::ForScreen(const QString& cellFamily) {
    WindowMetrics m;
    m.dialogFont = QApplication::font();
    m.dialogFont.setPointSize(9);
    // Unhinted: the same layout, slightly softer strokes, and the font
    // engine starts sooner and keeps less in memory.
    m.dialogFont.setHintingPreference(QFont::PreferNoHinting);
    const qreal standard = m.dialogFont.pointSizeF();
    m.units = UnitsOf(m.dialogFont);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        QSize needed = Needed(m.dialogFont, m.units);
        for (int tries = 0; tries < 8 && (needed.width() > room.width() || needed.height() > room.height()); ++tries) {
            const qreal shrink = std::min(qreal(room.width()) / needed.width(), qreal(room.height()) / needed.height());
            const qreal size = std::max(4.0, std::floor(m.dialogFont.pointSizeF() * shrink * 10) / 10 - (tries ? 0.2 : 0.0));
            if (size >= m.dialogFont.pointSizeF()) break;
            m.dialogFont.setPointSizeF(size);
            m.units = UnitsOf(m.dialogFont);
            needed = Needed(m.dialogFont, m.units);
        }
    }
    m.fit = m.dialogFont.pointSizeF() / standard;
    m.keyLabelFont = QFont(cellFamily);
    m.keyLabelFont.setPointSizeF(8 * m.fit);
    // Unhinted as the button it is painted on: measured and painted by one font engine, not two.
    m.keyLabelFont.setHintingPreference(QFont::PreferNoHinting);
    return m;
}

}  // namespace varnholm
