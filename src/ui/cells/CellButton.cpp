#include "ui/cells/CellButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolTip>

#include "cells/ButtonGeometry.h"
#include "cells/TitleRules.h"

namespace varnholm {
namespace {

Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
constexpr int kCaptionFlags = Qt::TextWordWrap | Qt::AlignHCenter;
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A tip never longer than a person reads: a title of any length costs the
// same to show.
QString Bounded(const QString& text) {
    constexpr qsizetype kMaxCharacters = 600;  // about fifteen lines of Chinese
    if (text.size() <= kMaxCharacters) return text;
    qsizetype cut = kMaxCharacters;
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut) + QStringLiteral("…");
}

// ... and never wider than 400 pixels: broken where the text allows a line
// break (between words, between Chinese characters), inside a word only when
// the word alone is wider than that.
QString Wrapped(const QString& text) {
    constexpr int kMaxWidth = 400;
    const QFontMetrics fm(QToolTip::font());
    QStringList lines;
    for (const QString& line : text.split('\n')) {
        QString current;  // never much wider than a line, so measuring it again stays cheap
        const auto add = [&](const QString& piece) {
            if (!current.isEmpty() && fm.horizontalAdvance(current + piece) > kMaxWidth) {
                lines << current;
                current.clear();
            }
            current += piece;
        };
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
        qsizetype from = 0;
        while (from < line.size()) {
            qsizetype to = breaks.toNextBoundary();
            if (to < 0 || to > line.size()) to = line.size();
            const QString word = line.mid(from, to - from);
            if (fm.horizontalAdvance(word) <= kMaxWidth) {
                add(word);
            } else {
                for (qsizetype i = 0; i < word.size();) {
                    const qsizetype n = word.at(i).isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
                    add(word.mid(i, n));
                    i += n;
                }
            }
            from = to;
        }
        lines << current;
    }
    return lines.join('\n');
}

// The key letters' family at 9 points beside their 8 (both smaller together where the window is
// made to fit the screen), unhinted as the window's own font.
QFont CaptionFont(const QFont& keyLabelFont) {
    QFont font(keyLabelFont.family());
    font.setPointSizeF(keyLabelFont.pointSizeF() > 0 ? keyLabelFont.pointSizeF() * 9 / 8 : 9);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

CellButton::CellButton(CellGroup cellGroup, int cellIndex, const QString& keyLabel, const QFont& keyLabelFont, QWidget* parent)
    : QAbstractButton(parent), cellGroup_(cellGroup), cellIndex_(cellIndex), keyLabel_(keyLabel), keyLabelFont_(keyLabelFont) {
    // At least the classic 17 x 17; wider when a label such as "F10" needs it.
    keyLabelWidth_ = std::max(17, QFontMetrics(keyLabelFont_).horizontalAdvance(keyLabel_));
    // Reached by Tab and the arrow keys; a click leaves the keyboard with the window.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover, false);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAccessibleName(keyLabel + " 空");
    tip_ = kEmptyCellTip;
    setAccessibleDescription(tip_);
    // Space, Enter and a screen reader's press click the button; a mouse click opens the cell on its release.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!inMouseRelease_) emit openRequested(this);
    });
}

void CellButton::ShowCell(const std::string& title, const std::string& path, const QImage* icon) {
    setFont(CaptionFont(keyLabelFont_));
    if (icon) icon_ = *icon;
    setText(QString::fromStdString(ShortenTitle(title)));
    setShortcut(QKeySequence());  // an "&" in a title is text, not an Alt+ mnemonic
    // Measured now, while the window is still being framed, not in its first paint.
    CaptionBlock(ToQRect(CaptionArea(false)));
    // The tip is laid out when it is asked for, not for every cell shown.
    tip_ = Bounded(QString::fromStdString(CellTooltip(title, path)));
    // Screen readers and the accessibility bus tell the cells apart by key and title.
    setAccessibleName(keyLabel_ + " " + Bounded(QString::fromStdString(title)).section('\n', 0, 0));
    setAccessibleDescription(tip_);
    update();
}

QString CellButton::tipText() const {
    if (tip_.isEmpty()) return {};
    // Our lines are final: the tip window must not wrap them a second time.
    return "<p style=\"white-space:pre\">" + Wrapped(tip_).toHtmlEscaped().replace('\n', "<br>") + "</p>";
}

void CellButton::BlankButton() {
    icon_ = QImage();
    setText(QString());
    // The tip goes with the cell, so an empty button never names an old target: it says how to fill it.
    tip_ = kEmptyCellTip;
    setAccessibleName(keyLabel_ + " 空");
    setAccessibleDescription(tip_);
    update();
}

bool CellButton::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const QString tip = tipText();
        if (tip.isEmpty()) e->ignore();  // as a widget without a tip does
        else QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this);
        return true;
    }
    return QAbstractButton::event(e);
}

void CellButton::Flash() {
    flashesLeft_ = 6;
    update();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        if (--flashesLeft_ <= 0) timer->deleteLater();
        update();
    });
    timer->start(180);
}

void CellButton::SetHovering(bool on) {
    if (hovering_ == on) return;
    hovering_ = on;
    update();
}

void CellButton::RecheckHovering() {
    SetHovering(isVisible() && !(QApplication::mouseButtons() & Qt::LeftButton) &&
                rect().contains(mapFromGlobal(QCursor::pos())));
}

void CellButton::enterEvent(QEnterEvent* e) {
    QAbstractButton::enterEvent(e);
    // Dragging something over a button does not light it up.
    if (QApplication::mouseButtons() & Qt::LeftButton) return;
    SetHovering(true);
}

void CellButton::mouseMoveEvent(QMouseEvent* e) {
    QAbstractButton::mouseMoveEvent(e);
    // Lit again by the first move after the window lost and regained the pointer's attention.
    if (!hovering_ && !(e->buttons() & Qt::LeftButton) && rect().contains(e->position().toPoint())) SetHovering(true);
}

void CellButton::leaveEvent(QEvent* e) {
    QAbstractButton::leaveEvent(e);
    SetHovering(false);
}

void CellButton::focusOutEvent(QFocusEvent* e) {
    QAbstractButton::focusOutEvent(e);
    update();
    if (!underMouse()) SetHovering(false);
}

void CellButton::changeEvent(QEvent* e) {
    QAbstractButton::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) SetHovering(false);
    if (e->type() == QEvent::PaletteChange) update();
}

void CellButton::mousePressEvent(QMouseEvent* e) {
    // The keyboard goes back to the window (out of the search box too), where the keys open cells.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == window())
        window()->setFocus(Qt::MouseFocusReason);
    QAbstractButton::mousePressEvent(e);
}

void CellButton::mouseReleaseEvent(QMouseEvent* e) {
    const bool open = e->button() == Qt::LeftButton && !isDragging() && rect().contains(e->position().toPoint());
    inMouseRelease_ = true;
    QAbstractButton::mouseReleaseEvent(e);
    inMouseRelease_ = false;
    if (open) emit openRequested(this);
}

void CellButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: animateClick(); return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: emit arrowPressed(this, e->key()); return;
        case Qt::Key_F10:
            if (e->modifiers() & Qt::ShiftModifier) {
                ShowMenuAtCell();
                return;
            }
            break;
        default: break;
    }
    QAbstractButton::keyPressEvent(e);
}

void CellButton::contextMenuEvent(QContextMenuEvent* e) {
    // From the menu key the menu opens at the cell, not where the pointer happens to be.
    if (e->reason() == QContextMenuEvent::Keyboard) ShowMenuAtCell();
    else emit menuRequested(this, e->globalPos(), false);  // returns once the menu has closed
    RecheckHovering();
}

void CellButton::ShowMenuAtCell() { emit menuRequested(this, mapToGlobal(rect().center()), true); }

void CellButton::focusInEvent(QFocusEvent* e) {
    QAbstractButton::focusInEvent(e);
    update();
}

void CellButton::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CellButton::dropEvent(QDropEvent* e) {
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    e->acceptProposedAction();
    if (!paths.isEmpty()) emit filesDropped(this, paths);
}

void CellButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click is two single clicks: the second press is a press.
    mousePressEvent(e);
}

Rect CellButton::CaptionArea(bool pressed) const {
    const Rect item = ToRect(rect());
    if (icon_.isNull()) return item;
    const QSizeF size = icon_.deviceIndependentSize();
    return PlaceImage(item, qRound(size.width()), qRound(size.height()), text().isEmpty(), pressed).captionArea;
}

QSize CellButton::CaptionBlock(const QRect& area) const {
    if (text() != measuredCaption_ || area.size() != measuredArea_ || font() != measuredFont_) {
        measuredCaption_ = text();
        measuredArea_ = area.size();
        measuredFont_ = font();
        measuredBlock_ = text().isEmpty() ? QSize() : fontMetrics().boundingRect(area, kCaptionFlags, text()).size();
    }
    return measuredBlock_;
}

void CellButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool pressed = isDown();
    const QPalette& pal = palette();
    const Rect item = ToRect(rect());

    // Face: one colour for all three states, as the system face colour is.
    const QColor face = pal.color(QPalette::Button);
    p.fillRect(rect(), face);

    if (pressed || hovering_) {
        const QColor topLeft = pressed ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
        const QColor bottomRight = pressed ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
        const int r = width() - 1, b = height() - 1;
        p.setPen(topLeft);
        p.drawLine(0, 0, r - 1, 0);
        p.drawLine(0, 0, 0, b - 1);
        p.setPen(bottomRight);
        p.drawLine(r, 0, r, b);
        p.drawLine(0, b, r, b);
    }

    // The keyboard's cell: a frame inside the raised or sunken edge, in the
    // selection colour, so it shows on the plain face and on a lit one alike.
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 2));
        p.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
    }

    if (flashesLeft_ % 2 == 1) {
        p.setPen(QPen(QColor(0xE6, 0x7E, 0x22), 3));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }

    const QString caption = text();
    if (!icon_.isNull()) {
        // Placed by its size in points: an icon in finer pixels takes the room of the standard one.
        const QSizeF size = icon_.deviceIndependentSize();
        const ImagePlacement placed =
            PlaceImage(item, qRound(size.width()), qRound(size.height()), caption.isEmpty(), pressed);
        p.drawImage(QPoint(placed.image.left, placed.image.top), icon_);
    }
    if (!caption.isEmpty()) {
        const Rect captionArea = CaptionArea(pressed);
        const QSize measured = CaptionBlock(ToQRect(captionArea));
        const Rect block = PlaceCaption(captionArea, measured.width(), measured.height(), pressed);
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(ToQRect(block), kCaptionFlags, caption);
    }

    // The key, in the top left corner over everything else.
    p.setFont(keyLabelFont_);
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(QRect(3, 3, keyLabelWidth_, 17), Qt::AlignLeft | Qt::AlignTop, keyLabel_);
}

}  // namespace varnholm
