#pragma once
// An X atom by name, asked of the server once per call: at once, or asked now
// and read later, so the question travels while other work goes on.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace varnholm {

// The request's sequence number, for AtomAnswered.
inline unsigned int AskAtom(xcb_connection_t* c, const char* name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name).sequence;
}

inline xcb_atom_t AtomAnswered(xcb_connection_t* c, unsigned int ask) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom_cookie_t{ask}, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

inline xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) { return AtomAnswered(c, AskAtom(c, name)); }

}  // namespace varnholm
