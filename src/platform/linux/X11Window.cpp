#include "platform/linux/X11Window.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "platform/linux/X11Hotkeys.h"

namespace varnholm {
namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

}  // namespace

bool ActivateForHotkey(QWindow* window) {
    xcb_connection_t* c = Connection();
    const std::uint32_t time = X11Hotkeys::PressBeingHandled();
    if (!c || !window || time == 0) return false;
    ActivateWindow(c, Root(c), static_cast<std::uint32_t>(window->winId()), time);
    return true;
}

std::optional<QPoint> ClientPositionOnScreen(QWindow* window) {
    xcb_connection_t* c = Connection();
    int x = 0, y = 0;
    if (!c || !window || !WindowPositionOnRoot(c, Root(c), static_cast<std::uint32_t>(window->winId()), x, y))
        return std::nullopt;
    return (QPointF(x, y) / window->devicePixelRatio()).toPoint();  // the server counts device pixels
}

}  // namespace varnholm
