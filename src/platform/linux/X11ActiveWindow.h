#pragma once
// Which window the window manager says is active (_NET_ACTIVE_WINDOW on the
// root). Losing the keyboard is not the same: a window manager takes it for
// the length of a move by the title bar, and the window is still active.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

struct xcb_connection_t;

namespace varnholm {

class X11ActiveWindow : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11ActiveWindow(xcb_connection_t* connection, std::uint32_t root);
    ~X11ActiveWindow() override;
    // False when the window manager keeps no such property; focus changes are all there is then.
    // The first call reads what the constructor asked the server.
    bool available();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Another window became the active one; 0 when none is (the desktop, or a
    // program that is no X11 window, has the keyboard).
    void activeWindowChanged(quint32 window);

private:
    void Settle();

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint32_t atom_ = 0;
    bool available_ = false;
    bool settled_ = false;
    unsigned int activeAsk_ = 0;  // the requests' sequence numbers
    unsigned int supportedAsk_ = 0;
};

}  // namespace varnholm
