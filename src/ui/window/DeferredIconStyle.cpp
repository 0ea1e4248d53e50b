/*
 * Returns a placeholder icon for one standard picture and passes other requests to the wrapped
 * style. The placeholder's engine answers every drawing or size query through Real(), which asks
 * the style once and keeps the icon.
 */
#include "ui/window/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace varnholm {
namespace {

// Asks the style for the real picture the first time the icon is looked at.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    bool isNull() override { return Real().isNull(); }
    // The copy starts unresolved and asks the style again for itself.
    QIconEngine* clone() const override { return new DeferredStandardIcon(style_, which_); }

private:
    QIcon& Real() {
        // Set before asking, so a null icon, or a style already destroyed, counts as the answer
        // and is not tried again.
        if (!made_) {
            made_ = true;
            if (style_) real_ = style_->standardIcon(which_);
        }
        return real_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon real_;
};

}  // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    // The engine gets baseStyle(), because this style would answer it with yet another
    // placeholder.
    if (which == SP_ToolBarHorizontalExtensionButton && !option)
        return QIcon(new DeferredStandardIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace varnholm
