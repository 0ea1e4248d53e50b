/*
 * Reports changes of the root window's active-window property as a Qt signal. The constructor
 * checks that the window manager announces the property and, if so, asks the server for property
 * changes on the root. From then on nativeEventFilter picks the matching notifications out of the
 * event stream, fetches the new value and emits it. The filter gets events once it is installed on
 * the application.
 */
#include "platform/linux/X11ActiveWindow.h"

#include <xcb/xcb.h>

#include "platform/linux/X11Atoms.h"

#include <cstdlib>
#include <cstring>

namespace varnholm {
namespace {

bool WindowManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = InternAtom(c, "_NET_SUPPORTED");
    // The length counts units of four bytes, so up to 4096 atoms are fetched. A missing property
    // comes back with format 0 and counts as not supported.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    free(reply);
    return found;
}

}  // namespace

X11ActiveWindow::X11ActiveWindow(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root) {
    atom_ = InternAtom(connection_, "_NET_ACTIVE_WINDOW");
    // InternAtom creates a name the server does not know yet, so a valid atom alone proves nothing
    // about the window manager; its own list decides.
    available_ = atom_ != XCB_ATOM_NONE && WindowManagerSupports(connection_, root_, atom_);
    if (!available_) return;
    // Add property changes to what this connection already hears from the root, keeping the rest.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr);
    // The server keeps one mask per client and window, and setting it replaces the old one.
    // Without the bits read back here, Qt would stop hearing its own root events on this shared
    // connection.
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    free(attributes);
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

bool X11ActiveWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!available_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client and is masked off before the type is
    // compared.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != root_ || notify->atom != atom_) return false;
    // The notification says that the property changed but does not carry the value, so it costs a
    // round trip here.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, atom_, XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::uint32_t active = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&active, xcb_get_property_value(reply), 4);
    free(reply);
    emit activeWindowChanged(active);  // None too: the keyboard may have gone to no X11 window at all
    return false;  // Qt follows the root's properties too
}

}  // namespace varnholm
