// Memory of the launcher between uses, against the fair floor (the plain Qt
// window with the launcher's texts) started beside it each time and measured
// at the same moment (so that pages both map count alike in PSS), on the
// current X display:
//   at rest    a full board (352 cells), 2,000 installed applications read
//              (a generated applications folder on XDG_DATA_DIRS), one
//              find-as-you-type search (Tab, a letter, Backspace), then a
//              settle time: resident (RSS) and proportional (PSS) memory from
//              /proc/PID/smaps_rollup;
//   long run   on the last launcher: call-ups (the call-up hotkey and
//              `varnholm --toggle` in turn), searches, hand edits of
//              shortcuts.xml (a title renamed, waited for until the launcher
//              has read it again); the memory after each part against before.
// Keys go through XTEST; the launcher's window is the one the window manager
// reparents whose _NET_WM_PID is the launcher's. Prints the figures, the
// differences to the floor and the aims; fails only when something did not
// happen (no window, no index, a call-up that never came).
//
// usage: bench_rest_memory LAUNCHER FAIR_FLOOR [STARTS] [CALL_UPS] [SEARCHES] [EDITS] [SETTLE_MS]
//   VARNHOLM_BENCH_KEEP=1 keeps the launcher's folder;
//   VARNHOLM_BENCH_MAPS=1 also prints, mapping by mapping, where the launcher's memory at rest
//   differs from the floor's.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/SettingsFiles.h"
#include "BenchCommon.h"
#include "FullBoardFolder.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr xcb_keycode_t kCtrl = 37, kGrave = 49, kTab = 23, kBackSpace = 22;
// The letter keys of a pc105 layout, as Xvfb has it: q..p, a..l, z..m.
constexpr xcb_keycode_t kLetters[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40,
                                      41, 42, 43, 44, 45, 46, 52, 53, 54, 55, 56, 57, 58};

xcb_connection_t* c;
xcb_window_t root;
uint8_t damageEvent = 0;
xcb_atom_t pidAtom = 0;

using varnholm::bench::Median;
using varnholm::bench::NowMs;
using varnholm::bench::NowUs;
using varnholm::bench::Sleep;

[[noreturn]] void Fail(const std::string& what) { varnholm::bench::FailAs("bench_rest_memory", what); }

struct Memory {
    long rssKb = -1, pssKb = -1, anonKb = -1;
};

Memory ReadMemory(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory m;
    std::string key;
    long kb;
    std::string unit;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (!(words >> key >> kb)) continue;
        if (key == "Rss:") m.rssKb = kb;
        else if (key == "Pss:") m.pssKb = kb;
        else if (key == "Anonymous:") m.anonKb = kb;
    }
    if (m.rssKb < 0 || m.pssKb < 0) Fail("could not read /proc/" + std::to_string(pid) + "/smaps_rollup");
    return m;
}

using Mappings = std::map<std::string, long>;  // resident kB by file (or kind of mapping)

Mappings ReadMappings(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    Mappings byName;
    std::string line, name;
    while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            std::istringstream words(line);
            std::string range, perms, offset, dev, inode;
            words >> range >> perms >> offset >> dev >> inode;
            std::getline(words, name);
            name.erase(0, name.find_first_not_of(' '));
            if (name.empty()) name = "[anonymous]";
        } else if (line.rfind("Rss:", 0) == 0) {
            byName[name] += std::atol(line.c_str() + 4);
        }
    }
    return byName;
}

// Where one set of mappings (the launcher's) differs from another (the floor's, or its own earlier).
void PrintMappings(const char* what, const Mappings& launcher, const Mappings& floor) {
    std::vector<std::pair<std::string, long>> rows;
    for (const auto& [name, kb] : launcher) rows.push_back({name, kb});
    for (const auto& [name, kb] : floor)
        if (!launcher.count(name)) rows.push_back({name, 0});
    const auto of = [](const Mappings& m, const std::string& name) {
        const auto at = m.find(name);
        return at == m.end() ? 0L : at->second;
    };
    std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return std::abs(a.second - of(floor, a.first)) > std::abs(b.second - of(floor, b.first));
    });
    std::printf("  resident kB by mapping, %s (largest differences):\n", what);
    for (std::size_t i = 0; i < rows.size() && i < 30; ++i)
        std::printf("    %7ld %7ld %+7ld  %s\n", rows[i].second, of(floor, rows[i].first),
                    rows[i].second - of(floor, rows[i].first), rows[i].first.c_str());
}

void Press(std::initializer_list<xcb_keycode_t> keys) { varnholm::bench::PressKeys(c, root, keys); }

// Calls `seen` on each X event until it returns true; false when `timeoutMs` passed first.
bool Pump(int timeoutMs, const std::function<bool(xcb_generic_event_t*)>& seen) {
    return varnholm::bench::PumpEvents(c, NowUs() + timeoutMs * 1000LL, 200, seen, "bench_rest_memory");
}

uint32_t WindowPid(xcb_window_t w) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t pid = 0;
    if (r && xcb_get_property_value_length(r) == 4) pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
    free(r);
    return pid;
}

// A program's top-level window: its pid on it, managed (reparented) by the window manager.
struct Window {
    xcb_window_t client = 0, frame = 0;
    xcb_damage_damage_t damage = 0;
    bool mapped = false;
    int unexpectedUnmaps = 0;
};

pid_t Spawn(const std::vector<std::string>& args, const std::string& dir, const std::string& errFile = "") {
    const pid_t pid = varnholm::bench::SpawnQuiet(args, dir, errFile);
    if (pid < 0) Fail("could not start " + args[0]);
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    Sleep(200);
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// Waits for the program's window to be managed and shown.
Window WaitForWindow(pid_t pid, int timeoutMs) {
    Window w;
    const bool shown = Pump(timeoutMs, [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_REPARENT_NOTIFY) {
            auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
            if (!w.client && r->parent != root && !r->override_redirect && WindowPid(r->window) == uint32_t(pid)) {
                w.client = r->window;
                w.frame = r->parent;
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, w.client, XCB_CW_EVENT_MASK, &mask);
                w.damage = xcb_generate_id(c);
                xcb_damage_create(c, w.damage, w.client, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (w.client && (m->window == w.frame || m->window == w.client)) w.mapped = true;
        }
        return w.mapped && w.frame;
    });
    if (!shown) Fail("no window of process " + std::to_string(pid) + " within " + std::to_string(timeoutMs / 1000) + " s");
    return w;
}

// Waits for the window's own map or unmap.
bool WaitForMapping(Window& w, bool map, int timeoutMs = 5000) {
    return Pump(timeoutMs, [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_MAP_NOTIFY && reinterpret_cast<xcb_map_notify_event_t*>(e)->window == w.client) {
            w.mapped = true;
            return map;
        }
        if (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == w.client) {
            w.mapped = false;
            return !map;
        }
        return false;
    });
}

// Forgets the damage seen so far, so the next report is of drawing from now on.
void ArmDamage(const Window& w) {
    xcb_damage_subtract(c, w.damage, XCB_NONE, XCB_NONE);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// A key the window draws an answer to (a letter in the search box): waits for that drawing.
// Notes an unmap of the window meanwhile: a letter that reached a cell, not the box, opens it and puts the window away.
bool PressAndWaitForDrawing(Window& w, xcb_keycode_t key) {
    ArmDamage(w);
    Press({key});
    return Pump(1000, [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == w.client)
            ++w.unexpectedUnmaps;
        return damageEvent && type == damageEvent + XCB_DAMAGE_NOTIFY &&
               reinterpret_cast<xcb_damage_notify_event_t*>(e)->damage == w.damage;
    });
}

// The trace line the launcher writes when it has read the installed applications.
long IndexedCount(const std::string& traceFile) {
    std::ifstream in(traceFile);
    std::string line;
    const std::string mark = "installed applications indexed: ";
    long count = -1;
    while (std::getline(in, line))
        if (const std::size_t at = line.find(mark); at != std::string::npos)
            count = std::atol(line.c_str() + at + mark.size());
    return count;
}

// An applications folder as a desktop with many programs has it: names in two
// languages for some, theme icons, categories, comments.
void WriteApplications(const fs::path& folder, int count) {
    fs::create_directories(folder);
    const char* words[] = {"Aurora", "Basalt", "Cobalt", "Delta", "Ember", "Fjord", "Garnet", "Harbor",
                           "Indigo", "Juniper", "Krypton", "Lumen", "Meridian", "Nimbus", "Onyx", "Prism",
                           "Quartz", "Raven", "Sierra", "Tundra", "Umber", "Vertex", "Willow", "Xenon", "Yarrow", "Zephyr"};
    const char* kinds[] = {"Editor", "Viewer", "Player", "Manager", "Terminal", "Browser", "Studio", "Monitor"};
    const char* chinese[] = {"编辑器", "查看器", "播放器", "管理器", "终端", "浏览器", "工作室", "监视器"};
    const char* icons[] = {"text-x-generic", "folder", "utilities-terminal", "image-x-generic", "audio-x-generic",
                           "web-browser", "applications-system", "system-run"};
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string(words[i % 26]) + " " + kinds[(i / 26) % 8] + " " + std::to_string(i);
        std::ofstream out(folder / ("bench-app-" + std::to_string(i) + ".desktop"));
        out << "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" << name << "\n";
        if (i % 2 == 0) out << "Name[zh_CN]=" << chinese[(i / 26) % 8] << " " << i << "\n";
        out << "GenericName=" << kinds[(i / 26) % 8] << "\nComment=A generated program for the benchmark, number "
            << i << "\nExec=/usr/bin/true %U\nIcon=" << icons[i % 8]
            << "\nTerminal=false\nCategories=Utility;Development;\nKeywords=bench;" << words[i % 26] << ";\n";
    }
}

double Mb(long kb) { return kb / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LAUNCHER FAIR_FLOOR [STARTS] [CALL_UPS] [SEARCHES] [EDITS] [SETTLE_MS]\n", argv[0]);
        return 2;
    }
    const int starts = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const int callUps = argc > 4 ? std::atoi(argv[4]) : 1000;
    const int searches = argc > 5 ? std::atoi(argv[5]) : 1000;
    const int edits = argc > 6 ? std::atoi(argv[6]) : 100;
    const int settleMs = argc > 7 ? std::atoi(argv[7]) : 2000;
    constexpr int kApplications = 2000;

    int screen = 0;
    c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) Fail("no X display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    root = it.data->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) Fail("the X server has no DAMAGE extension");
    damageEvent = ext->first_event;
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr);
    pidAtom = atom->atom;
    free(atom);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    // The launcher's folder: a full board, no question at start (autostart entry, tray told).
    using namespace varnholm;
    const fs::path dir = bench::FullBoardFolder("rest", argv[1]);
    if (dir.empty()) Fail("could not write the board of the launcher's folder");
    fs::create_directories(dir / "data-home");
    const std::string boardPath = (dir / kBoardFileName).string();
    Board board;  // what the hand edits below start from
    ResetToDefaults(board);
    if (!BoardFile::Read(boardPath, board).result.ok) Fail("could not read " + boardPath);
    WriteApplications(dir / "data/applications", kApplications);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data-home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir.string() + "/data:/usr/local/share:/usr/share").c_str(), 1);
    setenv("VARNHOLM_TRACE", "1", 1);
    const std::string launcher = (dir / "varnholm").string();
    const std::string floorExe = fs::absolute(argv[2]).string();
    const std::string trace = (dir / "trace.txt").string();

    // Starts the launcher and brings it to rest: indexed, one search made, settled.
    const auto startLauncher = [&](Window& w) {
        const pid_t pid = Spawn({launcher}, dir.string(), trace);
        w = WaitForWindow(pid, 20000);
        const long long deadline = NowMs() + 30000;
        long indexed = -1;
        while ((indexed = IndexedCount(trace)) < 0 && NowMs() < deadline && Alive(pid)) Sleep(50);
        if (indexed < kApplications) Fail("the launcher did not index the applications (" + std::to_string(indexed) + ")");
        Sleep(300);
        Press({kTab});
        Sleep(100);
        if (!PressAndWaitForDrawing(w, kLetters[10]) || !PressAndWaitForDrawing(w, kBackSpace))
            Fail("the launcher drew nothing for a search");
        Sleep(settleMs);
        return pid;
    };

    std::vector<double> launcherRss, launcherPss, launcherAnon, floorRss, floorPss, floorAnon;
    pid_t running = -1;
    Window window;
    Mappings floorMaps;
    // The first start writes the icon cache, as the first start on a new board does; it is not counted.
    Stop(startLauncher(window));
    for (int round = 0; round < starts; ++round) {
        // Both run when they are measured: a page of a library both map counts half to each in
        // PSS, and what other programs on the machine map at that moment weighs on both alike.
        const pid_t floor = Spawn({floorExe}, dir.string());
        WaitForWindow(floor, 20000);
        const pid_t pid = startLauncher(window);
        const Memory f = ReadMemory(floor);
        const Memory l = ReadMemory(pid);
        floorMaps = ReadMappings(floor);
        Stop(floor);
        floorRss.push_back(Mb(f.rssKb));
        floorPss.push_back(Mb(f.pssKb));
        floorAnon.push_back(Mb(f.anonKb));
        launcherRss.push_back(Mb(l.rssKb));
        launcherPss.push_back(Mb(l.pssKb));
        launcherAnon.push_back(Mb(l.anonKb));
        if (round + 1 < starts) Stop(pid);
        else running = pid;
    }
    std::printf("memory at rest, median of %d starts, the floor running beside: %d applications indexed, one search, "
                "%d ms settled\n",
                starts, kApplications, settleMs);
    std::printf("  %-44s %8s %8s %10s\n", "", "RSS MB", "PSS MB", "anon MB");
    std::printf("  %-44s %8.1f %8.1f %10.1f\n", "launcher, full board", Median(launcherRss), Median(launcherPss),
                Median(launcherAnon));
    std::printf("  %-44s %8.1f %8.1f %10.1f\n", "fair floor: same texts, plain Qt", Median(floorRss), Median(floorPss),
                Median(floorAnon));
    std::printf("  launcher - floor: RSS %+.1f MB (aim <= +5.0), PSS %+.1f MB; ratio RSS %.2f, PSS %.2f\n",
                Median(launcherRss) - Median(floorRss), Median(launcherPss) - Median(floorPss),
                Median(launcherRss) / Median(floorRss), Median(launcherPss) / Median(floorPss));
    const char* mapsWanted = std::getenv("VARNHOLM_BENCH_MAPS");
    const bool maps = mapsWanted && *mapsWanted == '1';
    if (maps) PrintMappings("launcher / fair floor / difference", ReadMappings(running), floorMaps);
    const Mappings mapsBefore = maps ? ReadMappings(running) : Mappings();

    // The long run, on the last launcher.
    const Memory before = ReadMemory(running);
    std::vector<std::pair<std::string, Memory>> steps;
    const std::vector<std::string> toggle = {launcher, "--toggle"};
    const auto callUp = [&](int i, bool show) {
        if (i % 2 == 0) Press({kCtrl, kGrave});
        else waitpid(Spawn(toggle, dir.string()), nullptr, 0);
        if (!WaitForMapping(window, show))
            Fail(std::string("call-up ") + std::to_string(i + 1) + ": the window was not " + (show ? "shown" : "put away"));
        // As a person presses: the window manager's word on the window's state has arrived before the next press.
        Sleep(30);
    };
    const long long callUpsStart = NowMs();
    for (int i = 0; i < callUps; ++i) {
        callUp(i, false);
        callUp(i, true);
    }
    const long long callUpsMs = NowMs() - callUpsStart;
    Sleep(settleMs);
    steps.push_back({std::to_string(callUps) + " call-ups", ReadMemory(running)});

    // The keyboard came back to the search box with each call-up.
    int undrawn = 0;
    for (int i = 0; i < searches; ++i) {
        if (!PressAndWaitForDrawing(window, kLetters[(i * 7) % 26])) ++undrawn;
        if (!PressAndWaitForDrawing(window, kBackSpace)) ++undrawn;
        if (window.unexpectedUnmaps) Fail("a letter opened a cell: the search box did not have the keyboard");
    }
    Sleep(settleMs);
    steps.push_back({std::to_string(searches) + " searches", ReadMemory(running)});

    // Hand edits: the file replaced as an editor saves it; done when the launcher has read it again.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, dir.c_str(), IN_CLOSE_NOWRITE);
    int unread = 0;
    for (int i = 0; i < edits; ++i) {
        board.GridCell(1, i % kSlotsPerPage).title = "改名 " + std::to_string(i);
        const std::string edited = (dir / "shortcuts.xml.edited").string();
        std::ofstream(edited, std::ios::binary | std::ios::trunc) << BoardFile::Document(board);
        alignas(inotify_event) char buf[4096];
        while (read(watch, buf, sizeof buf) > 0) {
        }
        if (std::rename(edited.c_str(), boardPath.c_str()) != 0) Fail("could not replace " + boardPath);
        bool read_ = false;
        for (const long long deadline = NowMs() + 5000; !read_ && NowMs() < deadline;) {
            const ssize_t n = read(watch, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
                if (event->len && std::strcmp(event->name, kBoardFileName) == 0) read_ = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            if (!read_) Sleep(5);
        }
        if (!read_) ++unread;
        Sleep(50);  // the window is drawn again after the read
    }
    close(watch);
    Sleep(settleMs);
    steps.push_back({std::to_string(edits) + " hand edits", ReadMemory(running)});
    if (maps) PrintMappings("after the long run / before / difference", ReadMappings(running), mapsBefore);
    if (!Alive(running)) Fail("the launcher ended during the long run");
    Stop(running);

    std::printf("long run on one launcher (memory %d ms after each part):\n", settleMs);
    std::printf("  %-44s RSS %6.1f MB  PSS %6.1f MB  anon %6.1f MB\n", "before", Mb(before.rssKb), Mb(before.pssKb),
                Mb(before.anonKb));
    for (const auto& [what, m] : steps)
        std::printf("  after %-38s RSS %6.1f MB  PSS %6.1f MB  anon %6.1f MB\n", what.c_str(), Mb(m.rssKb),
                    Mb(m.pssKb), Mb(m.anonKb));
    const Memory& after = steps.back().second;
    std::printf("  growth over the long run: RSS %+.1f MB (aim <= +2.0), PSS %+.1f MB\n", Mb(after.rssKb - before.rssKb),
                Mb(after.pssKb - before.pssKb));
    std::printf("  (%d call-ups took %.1f s; searches without a drawing seen: %d of %d keys; edits not read within 5 s: %d)\n",
                callUps, callUpsMs / 1000.0, undrawn, 2 * searches, unread);
    // VARNHOLM_BENCH_KEEP=1 keeps the folder, to look at the launcher on it by hand (heaptrack, massif).
    if (const char* keep = std::getenv("VARNHOLM_BENCH_KEEP"); keep && *keep == '1')
        std::printf("  folder kept: %s\n", dir.c_str());
    else
        fs::remove_all(dir);
    xcb_disconnect(c);
    return unread ? 1 : 0;
}
