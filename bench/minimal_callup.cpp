// The floor for the call-up latency: a bare Qt window shown and hidden by a
// key grabbed on the root window (Ctrl + the key left of 1), nothing else.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

class Toggle : public QAbstractNativeEventFilter {
public:
    QWidget* window = nullptr;
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        auto* e = static_cast<xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7F) != XCB_KEY_PRESS) return false;
        if (window->isVisible()) window->hide();
        else {
            window->show();
            window->activateWindow();
        }
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("minimal call-up");
    window.resize(845, 364);
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return 1;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (uint16_t lock : {0, 2, 16, 18}) xcb_grab_key(c, 1, root, 4 | lock, 49, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_flush(c);
    Toggle toggle;
    toggle.window = &window;
    app.installNativeEventFilter(&toggle);
    return app.exec();
}
