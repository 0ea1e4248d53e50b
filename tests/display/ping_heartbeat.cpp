// A heartbeat as a window manager keeps one: the smallest window manager
// (it maps and places what asks to be mapped), which sends the first window
// mapped _NET_WM_PING every INTERVAL ms for SECONDS and times each answer. A
// program answers pings to the window manager alone, on its interface thread,
// so the times say how long that thread was held up. Run it on a display with
// no other window manager. Prints the count, the median, the worst and how
// many took longer than 100 ms; exits 1 when a ping went unanswered for more
// than a second, or no window came to be pinged.
// Usage: ping_heartbeat SECONDS [INTERVAL_MS]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ping_heartbeat SECONDS [INTERVAL_MS]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 100;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The redirect makes us the window manager, to whom the answers are sent.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "ping_heartbeat: another window manager runs\n");
        std::free(error);
        return 2;
    }
    xcb_window_t window = XCB_WINDOW_NONE;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), ping = Atom(c, "_NET_WM_PING");

    std::map<std::uint32_t, Clock::time_point> waiting;  // by the ping's serial, sent in place of a time
    std::vector<double> took;
    double unansweredMs = 0;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    Clock::time_point next = Clock::now();
    const auto handle = [&](xcb_generic_event_t* e) {
        switch (e->response_type & 0x7F) {
            case XCB_MAP_REQUEST: {
                const auto* m = reinterpret_cast<xcb_map_request_event_t*>(e);
                xcb_map_window(c, m->window);
                const std::uint32_t focus[] = {XCB_INPUT_FOCUS_POINTER_ROOT};
                xcb_set_input_focus(c, focus[0], m->window, XCB_CURRENT_TIME);
                if (window == XCB_WINDOW_NONE) {
                    window = m->window;
                    next = Clock::now();  // pings from the map on, not a burst for the time before it
                }
                xcb_flush(c);
                break;
            }
            case XCB_CONFIGURE_REQUEST: {
                const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(e);
                std::vector<std::uint32_t> values;
                std::uint16_t valueMask = 0;
                const auto add = [&](std::uint16_t bit, std::uint32_t value) {
                    if (r->value_mask & bit) {
                        valueMask |= bit;
                        values.push_back(value);
                    }
                };
                add(XCB_CONFIG_WINDOW_X, static_cast<std::uint32_t>(r->x));
                add(XCB_CONFIG_WINDOW_Y, static_cast<std::uint32_t>(r->y));
                add(XCB_CONFIG_WINDOW_WIDTH, r->width);
                add(XCB_CONFIG_WINDOW_HEIGHT, r->height);
                xcb_configure_window(c, r->window, valueMask, values.data());
                xcb_flush(c);
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (m->type == protocols && m->data.data32[0] == ping)
                    if (const auto it = waiting.find(m->data.data32[1]); it != waiting.end()) {
                        took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - it->second).count());
                        waiting.erase(it);
                    }
                break;
            }
            default: break;
        }
    };
    std::uint32_t serial = 1;
    while (Clock::now() < end || (!waiting.empty() && Clock::now() < end + std::chrono::seconds(2))) {
        if (window != XCB_WINDOW_NONE && Clock::now() >= next && Clock::now() < end) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocols;
            event.data.data32[0] = ping;
            event.data.data32[1] = serial;
            event.data.data32[2] = window;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
            xcb_flush(c);
            waiting[serial++] = Clock::now();
            next += std::chrono::milliseconds(intervalMs);
        }
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            handle(e);
            std::free(e);
        }
        for (const auto& [s, sent] : waiting)
            unansweredMs = std::max(unansweredMs, std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    xcb_disconnect(c);
    std::vector<double> sorted = took;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double worst = sorted.empty() ? 0 : sorted.back();
    const long slow = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 100; });
    std::printf("pings %zu answered %zu median %.1f ms worst %.1f ms over-100ms %ld unanswered %zu\n",
                static_cast<std::size_t>(serial - 1), took.size(), median, worst, slow, waiting.size());
    return !took.empty() && waiting.empty() && unansweredMs < 1000 ? 0 : 1;
}
