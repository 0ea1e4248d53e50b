#pragma once
// A button that is only a picture (the search service's logo): it takes the
// keyboard by Tab, Enter or Space presses it, and it draws the focus frame.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace varnholm {

class PictureButton : public QAbstractButton {
public:
    explicit PictureButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::TabFocus); }
    void setPixmap(const QPixmap& picture) {
        picture_ = picture;
        update();
    }
    const QPixmap& pixmap() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(rect(), picture_);
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) animateClick();
        else QAbstractButton::keyPressEvent(e);
    }

private:
    QPixmap picture_;
};

}  // namespace varnholm
