#pragma once
// The application's style, with one change: the menu bar's overflow button
// gets its picture only when it is first drawn. Making it reads a picture file
// through Qt's image plugins, and the launcher's menu never overflows.
#include <QProxyStyle>

namespace varnholm {

class DeferredIconStyle : public QProxyStyle {
public:
    // `key` names the style to wrap, as QStyleFactory knows it.
    explicit DeferredIconStyle(const QString& key) : QProxyStyle(key) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    // Alt alone takes the keyboard to the menu bar, whatever the wrapped style says.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace varnholm
