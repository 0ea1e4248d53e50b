#include "platform/linux/X11Window.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/X11Atoms.h"
#include "platform/linux/X11Hotkeys.h"

namespace varnholm {
namespace {

// Null before the application object exists and on other platforms, where Qt offers no X11
// interface.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Takes the root of the first screen. The connection must not be null.
std::uint32_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The launch is over: a "remove" message ends the desktop's busy pointer
// and its task-bar entry for it, sent in pieces of 20 bytes as the
// startup-notification protocol has it.
void SendEndOfStartup(xcb_connection_t* c, std::uint32_t root, std::uint32_t window, const std::string& startupId) {
    std::string message = "remove: ID=";
    for (char ch : startupId) {
        if (ch == '"' || ch == '\\' || ch == ' ') message += '\\';
        message += ch;
    }
    // The zero byte is part of the message and tells the receiver where it ends. With an id of 20
    // plain characters the text has 11 + 20 + 1 = 32 bytes and takes two events, of 20 and 12
    // bytes.
    message += '\0';
    const xcb_atom_t begin = InternAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = InternAtom(c, "_NET_STARTUP_INFO");
    for (std::size_t at = 0; at < message.size(); at += 20) {
        // Zeroed for each piece, so the unused tail of the last one holds no bytes from the piece
        // before.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        // The first piece has a type of its own, which lets a receiver tell a new message from a
        // continuation.
        event.type = at == 0 ? begin : more;
        message.copy(reinterpret_cast<char*>(event.data.data8), 20, at);
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

// The name the running window manager gives itself (_NET_WM_NAME of its check window).
std::string WindowManagerName(xcb_connection_t* c, std::uint32_t root) {
    auto windowProperty = [c](std::uint32_t window, xcb_atom_t atom, xcb_atom_t type) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, type, 0, 256), nullptr);
        std::string value;
        if (reply && xcb_get_property_value_length(reply) > 0)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return value;
    };
    const std::string check = windowProperty(root, InternAtom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // A window id is four bytes. Any other size means that no usable check window is named, and
    // the name stays empty.
    if (check.size() != 4) return {};
    std::uint32_t wm = 0;
    std::memcpy(&wm, check.data(), 4);
    return windowProperty(wm, InternAtom(c, "_NET_WM_NAME"), InternAtom(c, "UTF8_STRING"));
}

// The X server's time now: a property change on a window of a connection of
// our own reports it (the toolkit's connection is read by the toolkit alone).
// The connection is made once and kept: a burst of call-ups costs a round trip
// each. 0 when the server cannot be reached or says nothing within a moment.
std::uint32_t ServerTimeNow() {
    static xcb_connection_t* c = nullptr;
    static xcb_window_t window = 0;
    if (c && xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        c = nullptr;
    }
    if (!c) {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c) != 0) {
            xcb_disconnect(c);
            c = nullptr;
            return 0;
        }
        window = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, 0, window, Root(c), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &events);
    }
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    std::uint32_t time = 0;
    pollfd readable{xcb_get_file_descriptor(c), POLLIN, 0};
    for (int waited = 0; time == 0 && waited < 10; ++waited) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
                time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
        }
        if (time == 0) poll(&readable, 1, 20);
    }
    return time;
}

}  // namespace

std::optional<bool> IsIconic(QWindow* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return std::nullopt;
    const xcb_atom_t wmState = InternAtom(c, "WM_STATE");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<std::uint32_t>(window->winId()), wmState, wmState, 0, 2), nullptr);
    // A window without the property keeps this value and is reported as not iconic, which differs
    // from the empty answer given off X11.
    std::uint32_t state = 0;  // withdrawn
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&state, xcb_get_property_value(reply), 4);
    std::free(reply);
    return state == 3;  // IconicState
}

bool WindowManagerNeverIconifies() {
    xcb_connection_t* c = Connection();
    if (!c) return false;
    const std::string name = WindowManagerName(c, Root(c));
    return name == "i3" || name == "wlroots wm";
}

bool XfceMarksOnRoot() {
    xcb_connection_t* c = Connection();
    if (!c) return false;
    // Asked as `xprop -root` shows them; an atom nobody made names no property.
    const auto existing = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    };
    const auto value = [c](xcb_atom_t atom, bool& present) {
        std::string text;
        present = false;
        if (atom == XCB_ATOM_NONE) return text;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, Root(c), atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 16), nullptr);
        if (reply && reply->type != XCB_ATOM_NONE) {
            present = true;
            text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                        static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return text;
    };
    bool present = false;
    if (value(existing("_DT_SAVE_MODE"), present) == "xfce4") return true;
    value(existing("XFCE_DESKTOP_WINDOW"), present);
    return present;
}

void EndStartup(QWindow* window, const std::string& startupId) {
    xcb_connection_t* c = Connection();
    if (c && window) SendEndOfStartup(c, Root(c), static_cast<std::uint32_t>(window->winId()), startupId);
}

std::optional<QPoint> ClientPositionOnScreen(QWindow* window) {
    xcb_connection_t* c = Connection();
    int x = 0, y = 0;
    // The connection and the window are tested before Root and winId need them.
    if (!c || !window || !WindowPositionOnRoot(c, Root(c), static_cast<std::uint32_t>(window->winId()), x, y))
        return std::nullopt;
    // At a ratio of 1.5, the server's (300, 150) becomes (200, 100).
    return (QPointF(x, y) / window->devicePixelRatio()).toPoint();  // the server counts device pixels
}

bool ActivateCalledUp(QWindow* window, const Activation& activation) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return false;
    const std::uint32_t root = Root(c);
    const auto id = static_cast<std::uint32_t>(window->winId());
    std::uint32_t time = X11Hotkeys::PressBeingHandled();
    if (!activation.startupId.empty()) {
        if (time == 0) time = StartupTime(activation.startupId);
        SendEndOfStartup(c, root, id, activation.startupId);
    }
    // Called up with no leave of the desktop's (a desktop shortcut's command
    // gets none on GNOME): the request is the user's of a moment ago, so it
    // goes with the server's time now, not the toolkit's last event, which
    // the window manager takes for a window stealing the keyboard.
    if (time == 0) time = ServerTimeNow();
    if (time == 0) return false;
    ActivateWindow(c, root, id, time);
    return true;
}

}  // namespace varnholm
