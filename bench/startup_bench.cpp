// Cold start of the launcher with a full board (352 cells, icons already
// cached) against two floors, alternated round by round on the current X
// display:
//   - the fair floor: a plain Qt window showing the launcher's own texts
//     (Chinese menu bar and items, check boxes, search row, ten tabs, 46 icon
//     buttons), nothing read from disk;
//   - the old floor: a bare Qt window with 46 Latin-and-digit icon buttons.
// Two moments are taken for each start, from fork:
//   viewable     the window and its frame are mapped (the frame's MapNotify);
//   first paint  the first damage to the program's window, reported by the X
//                DAMAGE extension (no polling of pixels).
// Resident memory is read a moment after the first paint.
//
// usage: bench_startup LAUNCHER FAIR_FLOOR OLD_FLOOR [ROUNDS] [SETTLE_MS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FullBoardFolder.h"
#include "settings/SettingsFiles.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

struct Display {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
};

struct Sample {
    double viewableMs = -1;
    double paintMs = -1;
    long peakKb = -1;
    long rssKb = -1;
    long lateRssKb = -1;
};

long StatusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Starts `exe` in `dir` and follows its top-level window: the window manager
// reparents it into a frame (the damage object is made on the program's own
// window then, before it can be mapped and drawn), maps it, then the frame.
Sample Measure(const Display& d, const std::string& exe, const std::string& dir, int settleMs, int lateMs = 0) {
    free(xcb_get_input_focus_reply(d.c, xcb_get_input_focus(d.c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(d.c)) free(e);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Sample s;
    xcb_window_t client = 0;
    xcb_damage_damage_t damage = 0;
    const auto deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline && (s.viewableMs < 0 || s.paintMs < 0)) {
        xcb_generic_event_t* e = xcb_poll_for_event(d.c);
        if (!e) {
            if (xcb_connection_has_error(d.c)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_REPARENT_NOTIFY) {
            auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
            if (!client && r->parent != d.root && !r->override_redirect) {
                client = r->window;
                damage = xcb_generate_id(d.c);
                xcb_damage_create(d.c, damage, client, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(d.c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            // The frame (or, without a window manager, the window itself).
            if (!m->override_redirect && s.viewableMs < 0) {
                s.viewableMs = Since(start);
                if (!client) {
                    client = m->window;
                    damage = xcb_generate_id(d.c);
                    xcb_damage_create(d.c, damage, client, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(d.c);
                }
            }
        } else if (d.damageEvent && type == d.damageEvent + XCB_DAMAGE_NOTIFY) {
            auto* n = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (n->damage == damage && s.paintMs < 0) s.paintMs = Since(start);
        }
        free(e);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    s.peakKb = StatusKb(pid, "VmHWM:");
    s.rssKb = StatusKb(pid, "VmRSS:");
    if (lateMs > settleMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(lateMs - settleMs));
        s.lateRssKb = StatusKb(pid, "VmRSS:");
    }
    if (damage) xcb_damage_destroy(d.c, damage);
    xcb_flush(d.c);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return s;
}

struct Series {
    const char* name;
    std::string exe;
    std::vector<double> viewable, paint, rssMb, peakMb, lateRssMb;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}
double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }


}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LAUNCHER FAIR_FLOOR OLD_FLOOR [ROUNDS] [SETTLE_MS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 20;
    const int settleMs = argc > 5 ? std::atoi(argv[5]) : 600;
    int screenNumber = 0;
    Display d;
    d.c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(d.c)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d.c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    d.root = it.data->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(d.c, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 2;
    }
    d.damageEvent = ext->first_event;
    free(xcb_damage_query_version_reply(d.c, xcb_damage_query_version(d.c, 1, 1), nullptr));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(d.c, d.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(d.c);

    const std::string folder = varnholm::bench::FullBoardFolder("startup", argv[1]).string();
    if (folder.empty()) {
        std::fprintf(stderr, "bench_startup: could not write the board of the launcher's folder\n");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    std::vector<Series> series = {{"launcher, full board, cached icons", folder + "/varnholm", {}, {}, {}, {}, {}},
                                  {"fair floor: same texts, plain Qt", fs::absolute(argv[2]).string(), {}, {}, {}, {}, {}},
                                  {"old floor: 46 icon buttons, Latin", fs::absolute(argv[3]).string(), {}, {}, {}, {}, {}}};
    // VARNHOLM_BENCH_OTHER=/path/to/another/varnholm adds a second launcher build on the same board, for A/B.
    if (const char* other = std::getenv("VARNHOLM_BENCH_OTHER"); other && *other) {
        fs::copy_file(other, folder + "/varnholm-other", fs::copy_options::overwrite_existing);
        series.push_back({"other launcher build, same board", folder + "/varnholm-other", {}, {}, {}, {}, {}});
    }
    for (Series& p : series) Measure(d, p.exe, folder, settleMs);  // the launcher's first run writes the icon cache

    // The launcher reads the installed applications 1.5 s after start: its memory is read again after that.
    constexpr int kLateMs = 3000;
    for (int i = 0; i < rounds; ++i)
        for (Series& p : series) {
            const Sample s = Measure(d, p.exe, folder, settleMs, &p == &series[0] ? kLateMs : 0);
            if (s.viewableMs < 0 || s.paintMs < 0) {
                std::fprintf(stderr, "%s: no window or no paint within 20 s\n", p.name);
                return 1;
            }
            p.viewable.push_back(s.viewableMs);
            p.paint.push_back(s.paintMs);
            p.rssMb.push_back(s.rssKb / 1024.0);
            p.peakMb.push_back(s.peakKb / 1024.0);
            if (s.lateRssKb > 0) p.lateRssMb.push_back(s.lateRssKb / 1024.0);
        }
    std::printf("cold start, %d alternating rounds: median [min-max] ms from fork; resident %d ms after paint\n",
                rounds, settleMs);
    std::printf("  %-36s %22s %22s %16s %9s\n", "", "viewable", "first paint", "resident MB", "peak MB");
    for (const Series& p : series)
        std::printf("  %-36s %7.1f [%5.1f-%5.1f] %7.1f [%5.1f-%5.1f] %5.1f [%4.1f-%4.1f] %9.1f\n", p.name,
                    Median(p.viewable), Min(p.viewable), Max(p.viewable), Median(p.paint), Min(p.paint), Max(p.paint),
                    Median(p.rssMb), Min(p.rssMb), Max(p.rssMb), Median(p.peakMb));
    const Series &l = series[0], &fair = series[1], &old = series[2];
    std::printf("  launcher resident %d ms after paint, the installed applications read: %.1f MB [%.1f-%.1f]\n", kLateMs,
                Median(l.lateRssMb), Min(l.lateRssMb), Max(l.lateRssMb));
    // Each round's programs start moments apart, so the ratio within a round is
    // spared the machine's slower drifts; the median of those is the steadier figure.
    const auto roundRatios = [](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> r;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) r.push_back(a[i] / b[i]);
        return r;
    };
    for (const auto& [name, floorSeries] : {std::pair{"fair floor", &fair}, std::pair{"old floor", &old}}) {
        const std::vector<double> v = roundRatios(l.viewable, floorSeries->viewable);
        const std::vector<double> p = roundRatios(l.paint, floorSeries->paint);
        std::printf("  ratio launcher / %-10s viewable %.2f (round by round %.2f [%.2f-%.2f])  first paint %.2f "
                    "(round by round %.2f [%.2f-%.2f])\n",
                    name, Median(l.viewable) / Median(floorSeries->viewable), Median(v), Min(v), Max(v),
                    Median(l.paint) / Median(floorSeries->paint), Median(p), Min(p), Max(p));
    }
    if (series.size() > 3) {
        const Series& other = series[3];
        const std::vector<double> v = roundRatios(other.viewable, l.viewable);
        const std::vector<double> p = roundRatios(other.paint, l.paint);
        const std::vector<double> pf = roundRatios(other.paint, fair.paint);
        std::printf("  ratio other build / launcher  viewable round by round %.3f  first paint round by round %.3f;"
                    "  other / fair floor first paint %.2f (round by round %.2f)\n",
                    Median(v), Median(p), Median(other.paint) / Median(fair.paint), Median(pf));
    }
    std::printf("  aims against the fair floor: viewable <= 1.00, first paint <= 0.90\n");
    // VARNHOLM_BENCH_KEEP=1 keeps the folder, to look at one start with VARNHOLM_TRACE=1.
    if (const char* keep = std::getenv("VARNHOLM_BENCH_KEEP"); keep && *keep == '1')
        std::printf("  board folder kept: %s\n", folder.c_str());
    else
        fs::remove_all(folder);
    xcb_disconnect(d.c);
    return 0;
}
