#include "platform/linux/X11ActiveWindow.h"

#include <xcb/xcb.h>

#include "platform/linux/X11Atoms.h"

#include <cstdlib>
#include <cstring>

namespace varnholm {

X11ActiveWindow::X11ActiveWindow(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root) {
    // Asked now, read when first needed: the server answers while the window is being made,
    // where waiting for each answer in turn held up the start by a round trip apiece.
    activeAsk_ = AskAtom(connection_, "_NET_ACTIVE_WINDOW");
    supportedAsk_ = AskAtom(connection_, "_NET_SUPPORTED");
    xcb_flush(connection_);
}

X11ActiveWindow::~X11ActiveWindow() {
    if (settled_) return;
    xcb_discard_reply(connection_, activeAsk_);
    xcb_discard_reply(connection_, supportedAsk_);
}

bool X11ActiveWindow::available() {
    Settle();
    return available_;
}

void X11ActiveWindow::Settle() {
    if (settled_) return;
    settled_ = true;
    atom_ = AtomAnswered(connection_, activeAsk_);
    const xcb_atom_t supported = AtomAnswered(connection_, supportedAsk_);
    if (atom_ == XCB_ATOM_NONE || supported == XCB_ATOM_NONE) return;
    // Both asked before either answer is read: one round trip.
    const xcb_get_property_cookie_t listAsk = xcb_get_property(connection_, 0, root_, supported, XCB_ATOM_ATOM, 0, 4096);
    const xcb_get_window_attributes_cookie_t attributesAsk = xcb_get_window_attributes(connection_, root_);
    xcb_get_property_reply_t* list = xcb_get_property_reply(connection_, listAsk, nullptr);
    if (list && list->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list));
        const int count = xcb_get_property_value_length(list) / 4;
        for (int i = 0; i < count && !available_; ++i) available_ = atoms[i] == atom_;
    }
    free(list);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(connection_, attributesAsk, nullptr);
    if (available_) {
        // Add property changes to what this connection already hears from the root, keeping the rest.
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    free(attributes);
}

bool X11ActiveWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !available()) return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != root_ || notify->atom != atom_) return false;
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
