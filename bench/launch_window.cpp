// From a cell's key to the launched program's window, on the current X
// display and its window manager, against the same program started bare:
//   launcher  the launcher's window is up and has the keyboard; the cell's key
//             is pressed through XTEST;
//   helper    the desktop's helper spawned directly, as the launcher used to
//             run it for these targets: `gio launch FILE.desktop` (a plain
//             entry's program is now started directly; gio launch gets the
//             others), `xdg-open PATH` (a file or folder now goes to
//             `gio open` where xdg-open would come to GIO's choice);
//   bare      `setsid PROGRAM ARGS`, the command the target comes down to.
// For three cells: an application (Debian's xterm entry), a file (a text file,
// its default handler mousepad) and a folder (the file manager, thunar), the
// defaults set in a private mimeapps.list. The end is the MapNotify of the
// new top-level window whose WM_CLASS is the program's (the window is
// followed from its CreateNotify on the root, SubstructureNotify). The three
// run in turn within each round; the programs are closed between runs. A
// private session bus is started, as a desktop has one (GTK programs and GIO
// use it). Prints medians, the ratio of medians, the median of the round-by-
// round ratios, when the window was made (its CreateNotify: the time before
// that is the program's start, the rest the window manager's and the
// program's drawing), and how often it got the keyboard within a second.
//
// usage: bench_launch_window LAUNCHER [ROUNDS]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "settings/SettingsFiles.h"
#include "BenchCommon.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr xcb_keycode_t kCtrl = 37, kGrave = 49, kQ = 24, kW = 25, kE = 26;

xcb_connection_t* c;
xcb_window_t root;
xcb_atom_t pidAtom, activeAtom;

using varnholm::bench::Median;
using varnholm::bench::NowUs;
using varnholm::bench::Sleep;

[[noreturn]] void Fail(const std::string& what) { varnholm::bench::FailAs("bench_launch_window", what); }

xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
}

std::string Property(xcb_window_t w, xcb_atom_t atom, xcb_atom_t type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, type, 0, 256), nullptr);
    std::string value;
    if (r && xcb_get_property_value_length(r) > 0)
        value.assign(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return value;
}

uint32_t Cardinal(xcb_window_t w, xcb_atom_t atom, xcb_atom_t type) {
    const std::string v = Property(w, atom, type);
    return v.size() >= 4 ? *reinterpret_cast<const uint32_t*>(v.data()) : 0;
}

// "xterm\0XTerm\0" holds `name` in either part, whatever the case.
bool ClassIs(xcb_window_t w, const std::string& name) {
    std::string cls = Property(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    std::transform(cls.begin(), cls.end(), cls.begin(), [](unsigned char ch) { return std::tolower(ch); });
    for (std::size_t at = 0; at < cls.size();) {
        const std::size_t end = std::min(cls.find('\0', at), cls.size());
        if (cls.compare(at, end - at, name) == 0) return true;
        at = end + 1;
    }
    return false;
}

void Press(std::initializer_list<xcb_keycode_t> keys) { varnholm::bench::PressKeys(c, root, keys); }

bool Pump(long long deadlineUs, const std::function<bool(xcb_generic_event_t*)>& seen) {
    return varnholm::bench::PumpEvents(c, deadlineUs, 50, seen, "bench_launch_window");
}

void Drain() {
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);
}

xcb_window_t ActiveWindow() { return Cardinal(root, activeAtom, XCB_ATOM_WINDOW); }

// The outcome of one launch: when the program's window was mapped, and when it got the keyboard.
struct Run {
    double createdMs = -1;  // the window made (its CreateNotify)
    double mappedMs = -1;
    double activeMs = -1;
    pid_t program = 0;
};

// Follows the top-level windows made from now on; ends at the map of the one of class `cls`,
// then waits up to a second for it to become the active window.
Run WaitForProgramWindow(long long startUs, const std::string& cls) {
    Run run;
    std::map<xcb_window_t, double> created;  // and when
    xcb_window_t found = 0;
    const auto noteMapped = [&](xcb_window_t w) {
        if (found || !ClassIs(w, cls)) return false;
        found = w;
        run.mappedMs = (NowUs() - startUs) / 1000.0;
        run.createdMs = created[w];
        return true;
    };
    Pump(startUs + 20000000, [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            auto* n = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (n->parent != root || n->override_redirect) return false;
            created[n->window] = (NowUs() - startUs) / 1000.0;
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, n->window, XCB_CW_EVENT_MASK, &mask);
            // Mapped before our selection took effect (rare: the window manager maps it): seen now.
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, n->window), nullptr);
            const bool viewable = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
            free(a);
            return viewable && noteMapped(n->window);
        }
        if (type == XCB_MAP_NOTIFY) {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (m->event == m->window && created.count(m->window)) return noteMapped(m->window);
        }
        return false;
    });
    if (!found) return run;
    run.program = static_cast<pid_t>(Cardinal(found, pidAtom, XCB_ATOM_CARDINAL));
    const long long mappedAt = NowUs();
    while (NowUs() < mappedAt + 1000000) {
        const xcb_window_t active = ActiveWindow();
        if (active) {
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, found), nullptr);
            const bool ours = active == found || (t && t->parent == active);
            free(t);
            if (ours) {
                run.activeMs = (NowUs() - startUs) / 1000.0;
                break;
            }
        }
        Sleep(2);
    }
    return run;
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& dir) {
    const pid_t pid = varnholm::bench::SpawnQuiet(args, dir, "", true);
    if (pid < 0) Fail("could not start " + args[0]);
    return pid;
}

bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// Programs started by the launcher end up ours (we are their subreaper): collected here.
void Reap() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

void Close(pid_t program) {
    if (program <= 0) return;
    kill(program, SIGTERM);
    for (int i = 0; i < 250 && !Gone(program); ++i) {
        Reap();
        Sleep(20);
    }
    if (!Gone(program)) kill(program, SIGKILL);
    Reap();
}

// What the bus started for the programs (the accessibility bus, the portal, dconf) came
// to us when the bus went: they end with the benchmark.
void EndDescendants() {
    for (int pass = 0; pass < 50; ++pass) {
        bool any = false;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream status(entry.path() / "status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("PPid:", 0) == 0 && std::atoi(line.c_str() + 5) == getpid()) {
                    kill(std::atoi(name.c_str()), pass < 25 ? SIGTERM : SIGKILL);
                    any = true;
                }
        }
        Reap();
        if (!any) return;
        Sleep(20);
    }
}

struct Series {
    std::vector<double> created, mapped, active;
    int runs = 0;
};

struct Case {
    const char* name;
    xcb_keycode_t key;
    std::string windowClass;
    std::vector<std::string> helper, bare;
    Series launcher, viaHelper, plain;
};

// The launcher's window is shown and has the keyboard.
void CallUp(xcb_window_t launcherWindow) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (ActiveWindow() != launcherWindow) Press({kCtrl, kGrave});
        for (int i = 0; i < 150; ++i) {
            xcb_window_t active = ActiveWindow();
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, launcherWindow), nullptr);
            const bool ours = active == launcherWindow || (t && t->parent == active);
            free(t);
            if (ours) return;
            Sleep(10);
        }
    }
    Fail("the launcher's window did not come back with the keyboard");
}

std::string WindowManagerName() {
    const xcb_window_t check = Cardinal(root, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    const std::string name = check ? Property(check, Atom("_NET_WM_NAME"), Atom("UTF8_STRING")) : "";
    return name.empty() ? "no window manager named" : name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LAUNCHER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (const char* program : {"xterm", "mousepad", "thunar", "gio", "xdg-open", "dbus-daemon", "setsid"}) {
        const std::string which = std::string("command -v ") + program + " >/dev/null";
        if (std::system(which.c_str()) != 0) Fail(std::string("needs ") + program + " (scripts/install-deps.sh installs it)");
    }
    const std::string xtermEntry = "/usr/share/applications/debian-xterm.desktop";
    if (!fs::exists(xtermEntry)) Fail("no " + xtermEntry);

    int screen = 0;
    c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) Fail("no X display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    root = it.data->root;
    pidAtom = Atom("_NET_WM_PID");
    activeAtom = Atom("_NET_ACTIVE_WINDOW");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    // A folder of our own: the launcher, its files, the programs' settings and a session bus.
    using namespace varnholm;
    const fs::path dir = fs::temp_directory_path() / ("varnholm-launch-" + std::to_string(getpid()));
    for (const char* sub : {"config/autostart", "data", "cache", "Folder"}) fs::create_directories(dir / sub);
    std::ofstream(dir / "config/autostart/Varnholm.desktop") << "[Desktop Entry]\n";
    std::ofstream(dir / ".no-tray-told") << "told\n";
    std::ofstream(dir / "config/mimeapps.list")
        << "[Default Applications]\ntext/plain=org.xfce.mousepad.desktop\ninode/directory=thunar.desktop\n";
    std::ofstream(dir / "notes.txt") << "Notes for the benchmark.\n";
    for (int i = 0; i < 20; ++i) std::ofstream(dir / "Folder" / ("file-" + std::to_string(i) + ".txt")) << i << "\n";
    fs::copy_file(argv[1], dir / "varnholm", fs::copy_options::overwrite_existing);
    Board board;
    ResetToDefaults(board);
    const std::string notes = (dir / "notes.txt").string(), folder = (dir / "Folder").string();
    board.GridCell(1, 0) = {xtermEntry, CellKind::File, "XTerm", {0, 0}, 0};
    board.GridCell(1, 1) = {notes, CellKind::File, "notes", {0, 0}, 0};
    board.GridCell(1, 2) = {folder, CellKind::Folder, "Folder", {0, 0}, 0};
    if (!BoardFile::Write(board, (dir / kBoardFileName).string()).ok) Fail("could not write the board");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);

    int address[2];
    if (pipe(address) != 0) Fail("pipe");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, address[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);  // its services' chatter
    char* busArgs[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"), const_cast<char*>("--nofork"),
                       const_cast<char*>("--print-address=1"), nullptr};
    pid_t bus = -1;
    if (posix_spawnp(&bus, "dbus-daemon", &files, nullptr, busArgs, environ) != 0) Fail("could not start dbus-daemon");
    close(address[1]);
    std::string busAddress;
    for (char ch; read(address[0], &ch, 1) == 1 && ch != '\n';) busAddress += ch;
    close(address[0]);
    if (busAddress.empty()) Fail("dbus-daemon gave no address");
    setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);

    const std::string launcherPath = (dir / "varnholm").string();
    const pid_t launcher = Spawn({launcherPath}, dir.string());
    xcb_window_t launcherWindow = 0;
    Pump(NowUs() + 20000000, [&](xcb_generic_event_t* e) {
        if ((e->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
        auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, m->window), nullptr);
        // The frame's map: the launcher's window is its child.
        if (t)
            for (int i = 0; i < xcb_query_tree_children_length(t); ++i) {
                const xcb_window_t child = xcb_query_tree_children(t)[i];
                if (Cardinal(child, pidAtom, XCB_ATOM_CARDINAL) == uint32_t(launcher)) launcherWindow = child;
            }
        if (Cardinal(m->window, pidAtom, XCB_ATOM_CARDINAL) == uint32_t(launcher)) launcherWindow = m->window;
        free(t);
        return launcherWindow != 0;
    });
    if (!launcherWindow) Fail("the launcher showed no window");
    Sleep(2500);  // the rest of its start (the applications read 1.5 s after the window)

    std::vector<Case> cases = {
        {"application: Debian's xterm entry", kQ, "xterm", {"gio", "launch", xtermEntry}, {"setsid", "xterm"}, {}, {}, {}},
        {"file: a text file, default handler mousepad", kW, "mousepad", {"xdg-open", notes}, {"setsid", "mousepad", notes}, {}, {}, {}},
        {"folder: the file manager, thunar", kE, "thunar", {"xdg-open", folder}, {"setsid", "thunar", folder}, {}, {}, {}},
    };
    const auto record = [](Series& s, const Run& run) {
        ++s.runs;
        if (run.mappedMs >= 0) s.mapped.push_back(run.mappedMs);
        if (run.createdMs >= 0) s.created.push_back(run.createdMs);
        if (run.activeMs >= 0) s.active.push_back(run.activeMs);
    };
    // Round 0 warms the page cache and the programs' first-run files; it is not counted.
    int missing = 0;
    for (int round = 0; round <= rounds; ++round) {
        for (Case& k : cases) {
            for (int turn = 0; turn < 3; ++turn) {
                const int which = (turn + round) % 3;  // who goes first moves round by round
                Run run;
                if (which == 0) {
                    CallUp(launcherWindow);
                    Sleep(150);
                    Drain();
                    const long long start = NowUs();
                    Press({k.key});
                    run = WaitForProgramWindow(start, k.windowClass);
                } else {
                    Drain();
                    const long long start = NowUs();
                    const pid_t child = Spawn(which == 1 ? k.helper : k.bare, dir.string());
                    run = WaitForProgramWindow(start, k.windowClass);
                    if (run.program <= 0 && which == 2) run.program = child;
                }
                if (run.mappedMs < 0) {
                    std::fprintf(stderr, "%s: no %s window within 20 s\n", k.name, k.windowClass.c_str());
                    ++missing;
                }
                if (round > 0) record(which == 0 ? k.launcher : which == 1 ? k.viaHelper : k.plain, run);
                Close(run.program);
                Sleep(200);
                Reap();
            }
        }
        if (!Alive(launcher)) Fail("the launcher ended");
    }
    kill(launcher, SIGTERM);
    waitpid(launcher, nullptr, 0);
    kill(bus, SIGTERM);
    waitpid(bus, nullptr, 0);
    EndDescendants();
    fs::remove_all(dir);

    std::printf("launch to the program's window mapped, on %s: median [min-max] ms over %d rounds\n",
                WindowManagerName().c_str(), rounds);
    for (Case& k : cases) {
        std::printf("  %s\n", k.name);
        const double bare = Median(k.plain.mapped);
        for (auto [label, s] : {std::pair{"launcher, the cell's key", &k.launcher},
                                std::pair{"helper spawned directly", &k.viaHelper}, std::pair{"bare setsid", &k.plain}}) {
            std::vector<double> byRound;
            for (std::size_t i = 0; i < s->mapped.size() && i < k.plain.mapped.size(); ++i)
                byRound.push_back(s->mapped[i] / k.plain.mapped[i]);
            std::printf("    %-26s %7.1f [%6.1f-%6.1f]  ratio to bare %.2f (round by round %.2f)  made %6.1f  keyboard %2zu of %d\n",
                        label, Median(s->mapped), s->mapped.empty() ? 0 : *std::min_element(s->mapped.begin(), s->mapped.end()),
                        s->mapped.empty() ? 0 : *std::max_element(s->mapped.begin(), s->mapped.end()),
                        bare > 0 ? Median(s->mapped) / bare : 0.0, Median(byRound), Median(s->created), s->active.size(), s->runs);
        }
    }
    std::printf("  (helper: gio launch for the application, xdg-open for the file and the folder; made: the window's "
                "CreateNotify; aim: launcher <= 1.20 x bare)\n");
    xcb_disconnect(c);
    return missing ? 1 : 0;
}
