/*
 * Makes one-colour images and hands mouse and key events straight to a widget. sendEvent delivers
 * at once, so the handlers have run when Send or Key returns.
 */
#pragma once
// Events and pictures for the widget tests.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace varnholm::testing {

inline QImage Solid(QColor colour, int size = 32) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

inline bool SameColour(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }

inline void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // Qt's buttons() leaves out the button just released but includes one just pressed.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Sends the press alone; no release follows.
inline void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

}  // namespace varnholm::testing
