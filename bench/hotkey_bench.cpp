// Latencies of the running launcher on the current X display, keys pressed
// through XTEST:
//  - the call-up hotkey to the window mapped, against a bare Qt window
//    toggled by the same grabbed key;
//  - the call-up hotkey to the window painted again (its first damage, told
//    by the X DAMAGE extension), for both;
//  - a page key to the page painted;
//  - a cell's key in the window, and a cell's global hotkey, to the target's
//    process started, against a bare spawn of the same target;
//  - whether the call-up combination is already held when the launcher's
//    window becomes viewable at start (a grab of it by this program fails).
//
// usage: bench_hotkeys LAUNCHER MINIMAL_CALLUP STAMP [PRESSES]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/SettingsFiles.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr xcb_keycode_t kCtrl = 37, kAlt = 64, kGrave = 49, kN = 57, kQ = 24, k2 = 11, k1 = 10;

xcb_connection_t* c;
xcb_window_t root;
uint8_t damageEvent = 0;
// The damage object on the top-level window of the program under test, made
// when the window manager reparents it; armed again after every report.
xcb_damage_damage_t damage = 0;
long long lastDamage = -1;

void TrackDamage(xcb_window_t window) {
    if (damage) xcb_damage_destroy(c, damage);
    damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(c);
}

// Notes reparents and damage; true when the event is the one waited for.
bool Note(xcb_generic_event_t* e, uint8_t type) {
    const uint8_t t = e->response_type & 0x7F;
    if (t == XCB_REPARENT_NOTIFY) {
        auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
        if (r->parent != root && !r->override_redirect) TrackDamage(r->window);
    } else if (damageEvent && t == damageEvent + XCB_DAMAGE_NOTIFY) {
        if (reinterpret_cast<xcb_damage_notify_event_t*>(e)->damage == damage && lastDamage < 0) {
            lastDamage = 0;  // stamped by the caller
            return type == damageEvent + XCB_DAMAGE_NOTIFY;
        }
        return false;
    }
    return t == type && !(type == XCB_MAP_NOTIFY && reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect);
}

// Forgets damage seen so far: the next report is of drawing from now on.
void ArmDamage() {
    if (!damage) return;
    xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    lastDamage = -1;
}

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void Fake(uint8_t type, xcb_keycode_t key) { xcb_test_fake_input(c, type, key, XCB_CURRENT_TIME, root, 0, 0, 0); }

void Press(std::initializer_list<xcb_keycode_t> keys) {
    for (xcb_keycode_t k : keys) Fake(XCB_KEY_PRESS, k);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) Fake(XCB_KEY_RELEASE, *it);
    xcb_flush(c);
}

void Drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        Note(e, 0);
        free(e);
    }
}

// Waits for a top-level map (or unmap) and returns the time it was seen.
long long WaitFor(uint8_t type, int timeoutMs = 3000) {
    const long long deadline = NowNs() + timeoutMs * 1000000LL;
    while (NowNs() < deadline) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        const bool match = Note(e, type);
        free(e);
        if (match) return NowNs();
    }
    return -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

pid_t Start(const std::string& exe, const std::string& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

uint8_t DamageType() { return damageEvent + XCB_DAMAGE_NOTIFY; }

struct CallUp {
    std::vector<double> mapped, painted;
};

// Call-up press to window mapped and painted, for a program started hidden or shown.
CallUp CallUpLatencies(int presses) {
    CallUp ms;
    for (int i = 0; i < presses; ++i) {
        Drain();
        ArmDamage();
        const long long t0 = NowNs();
        Press({kCtrl, kGrave});
        const long long mapped = WaitFor(XCB_MAP_NOTIFY);
        if (mapped < 0) break;
        ms.mapped.push_back((mapped - t0) / 1e6);
        const long long painted = lastDamage == 0 ? mapped : WaitFor(DamageType());
        if (painted > 0) ms.painted.push_back((painted - t0) / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        Drain();
        Press({kCtrl, kGrave});
        WaitFor(XCB_UNMAP_NOTIFY);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return ms;
}

long long ReadStamp(int fifo) {
    char buf[64] = {};
    std::string line;
    const long long deadline = NowNs() + 3000000000LL;
    while (NowNs() < deadline) {
        const ssize_t n = read(fifo, buf, sizeof buf - 1);
        if (n > 0) {
            line.append(buf, static_cast<size_t>(n));
            if (line.find('\n') != std::string::npos) return std::atoll(line.c_str());
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LAUNCHER MINIMAL_CALLUP STAMP [PRESSES]\n", argv[0]);
        return 2;
    }
    const int presses = argc > 4 ? std::atoi(argv[4]) : 30;
    int screen = 0;
    c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) return 2;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id); ext && ext->present) {
        damageEvent = ext->first_event;
        free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    }
    xcb_flush(c);

    // A launcher folder: a full board whose F1 (Ctrl+Alt+N) and Q cells start the stamp program.
    using namespace varnholm;
    const fs::path dir = fs::temp_directory_path() / ("varnholm-hotkeys-" + std::to_string(getpid()));
    fs::create_directories(dir / "config/autostart");
    std::ofstream(dir / "config/autostart/Varnholm.desktop") << "[Desktop Entry]\n";
    std::ofstream(dir / ".no-tray-told") << "told\n";
    fs::copy_file(argv[1], dir / "varnholm", fs::copy_options::overwrite_existing);
    const std::string stamp = fs::absolute(argv[3]).string();
    Board board;
    ResetToDefaults(board);
    board.options.minimizeInTaskbar = false;  // hide and show, so every call-up maps the window
    for (int flat = 0; flat < kGridCellCount; ++flat) board.grid[flat] = {"/etc/hosts", CellKind::File, "格", {0, 0}, 0};
    board.functionRow[0] = {stamp, CellKind::File, "stamp", {'N', kModCtrl | kModAlt}, 1000};
    board.GridCell(1, 0) = {stamp, CellKind::File, "stamp", {0, 0}, 0};
    BoardFile::Write(board, (dir / "shortcuts.xml").string());
    const std::string fifoPath = (dir / "stamp.fifo").string();
    mkfifo(fifoPath.c_str(), 0600);
    setenv("VARNHOLM_BENCH_FIFO", fifoPath.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const int fifo = open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK);
    const int keepOpen = open(fifoPath.c_str(), O_WRONLY);  // so reads see no end of file between writers

    // 0. At start: is the call-up combination held the moment the window is viewable?
    int heldAtViewable = 0, starts = 0;
    for (int i = 0; i < 10; ++i) {
        Drain();
        const pid_t p = Start((dir / "varnholm").string(), dir.string());
        if (WaitFor(XCB_MAP_NOTIFY, 10000) > 0) {
            ++starts;
            xcb_generic_error_t* error =
                xcb_request_check(c, xcb_grab_key_checked(c, 1, root, XCB_MOD_MASK_CONTROL, kGrave,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error) ++heldAtViewable;  // BadAccess: the launcher holds it
            else xcb_ungrab_key(c, kGrave, root, XCB_MOD_MASK_CONTROL);
            free(error);
            xcb_flush(c);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Stop(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    // 1. Call-up: the minimal window, then the launcher.
    pid_t floor = Start(fs::absolute(argv[2]).string(), dir.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const CallUp floorMs = CallUpLatencies(presses);
    Stop(floor);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    pid_t launcher = Start((dir / "varnholm").string(), dir.string());
    WaitFor(XCB_MAP_NOTIFY, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Drain();
    Press({kCtrl, kGrave});  // hide it first
    WaitFor(XCB_UNMAP_NOTIFY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const CallUp launcherMs = CallUpLatencies(presses);

    // 1b. A page key to the page painted (pages 2 and 1 in turn, the window shown).
    std::vector<double> pageMs;
    Drain();
    Press({kCtrl, kGrave});
    WaitFor(XCB_MAP_NOTIFY);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < presses; ++i) {
        Drain();
        ArmDamage();
        const long long t0 = NowNs();
        Press({i % 2 ? k1 : k2});
        const long long painted = WaitFor(DamageType());
        if (painted > 0) pageMs.push_back((painted - t0) / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    Drain();
    Press({kCtrl, kGrave});  // hidden again, as the launch step expects
    WaitFor(XCB_UNMAP_NOTIFY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // 2. Launch latencies.
    std::vector<double> keyMs, hotkeyMs, spawnMs;
    for (int i = 0; i < presses; ++i) {
        Drain();
        Press({kCtrl, kGrave});  // show, then the Q key opens the cell
        WaitFor(XCB_MAP_NOTIFY);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        long long t0 = NowNs();
        Press({kQ});
        long long started = ReadStamp(fifo);
        if (started > 0) keyMs.push_back((started - t0) / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));

        t0 = NowNs();
        Press({kCtrl, kAlt, kN});  // window hidden: the global hotkey
        started = ReadStamp(fifo);
        if (started > 0) hotkeyMs.push_back((started - t0) / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

        t0 = NowNs();
        pid_t child;
        char* args[] = {const_cast<char*>(stamp.c_str()), nullptr};
        posix_spawn(&child, stamp.c_str(), nullptr, nullptr, args, environ);
        started = ReadStamp(fifo);
        if (started > 0) spawnMs.push_back((started - t0) / 1e6);
        waitpid(child, nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop(launcher);
    close(keepOpen);
    close(fifo);
    fs::remove_all(dir);

    std::printf("call-up combination held when the window became viewable at start: %d of %d starts\n",
                heldAtViewable, starts);
    const double fl = Median(floorMs.mapped), la = Median(launcherMs.mapped);
    std::printf("call-up hotkey to window mapped / painted, median of %zu presses\n", launcherMs.mapped.size());
    std::printf("  launcher:                      %6.2f ms / %6.2f ms\n", la, Median(launcherMs.painted));
    std::printf("  minimal Qt window, same grab:  %6.2f ms / %6.2f ms   ratio mapped %.2f\n", fl,
                Median(floorMs.painted), fl > 0 ? la / fl : 0.0);
    std::printf("page key to the page painted, median of %zu presses: %.2f ms [%.2f-%.2f]\n", pageMs.size(),
                Median(pageMs), pageMs.empty() ? 0 : *std::min_element(pageMs.begin(), pageMs.end()),
                pageMs.empty() ? 0 : *std::max_element(pageMs.begin(), pageMs.end()));
    const double sp = Median(spawnMs);
    std::printf("key or hotkey to the target's process started, median of %zu\n", keyMs.size());
    std::printf("  cell key in the window:        %6.2f ms   (+%.2f ms over a bare spawn)\n", Median(keyMs), Median(keyMs) - sp);
    std::printf("  cell global hotkey:            %6.2f ms   (+%.2f ms over a bare spawn)\n", Median(hotkeyMs), Median(hotkeyMs) - sp);
    std::printf("  bare posix_spawn of the target: %5.2f ms\n", sp);
    xcb_disconnect(c);
    return 0;
}
