// Cold start to the main window mapped: the launcher with a full board (352
// cells, icons already cached) against a minimal Qt window with the same 46
// icon buttons, alternated in one run on the current X display. Also prints
// each program's peak and settled resident memory.
//
// usage: bench_startup LAUNCHER MINIMAL_WINDOW [RUNS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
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

#include "settings/CXML.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

struct Sample {
    double ms;
    long peakKb;
    long rssKb;
};

long StatusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Starts `exe` in `dir` and waits for a top-level window to be mapped.
Sample Measure(xcb_connection_t* c, const std::string& exe, const std::string& dir) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    const auto deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
        free(e);
        if (mapped) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the board is shown and settled
    Sample s{ms, StatusKb(pid, "VmHWM:"), StatusKb(pid, "VmRSS:")};
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// A folder holding a copy of the launcher and a board with every cell in use.
std::string PrepareLauncherFolder(const std::string& launcher) {
    using namespace varnholm;
    const fs::path dir = fs::temp_directory_path() / ("varnholm-startup-" + std::to_string(getpid()));
    fs::create_directories(dir / "config/autostart");
    std::ofstream(dir / "config/autostart/Varnholm.desktop") << "[Desktop Entry]\n";
    fs::copy_file(launcher, dir / "varnholm", fs::copy_options::overwrite_existing);
    Board board;
    ResetToDefaults(board);
    const char* targets[] = {"/etc/hosts", "/etc/passwd", "/usr/bin/env", "/etc/os-release"};
    for (int row = 0; row < kFunctionKeyCount; ++row)
        board.functionRow[row] = {targets[row % 4], kKindFile, "功能 " + std::to_string(row), 0, 0, 0};
    for (int flat = 0; flat < kGridCellCount; ++flat)
        board.grid[flat] = {targets[flat % 4], kKindFile, "单元格 " + std::to_string(flat), 0, 0, 0};
    CXML::WriteBoard(board, (dir / "shortcuts.xml").string());
    return dir.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LAUNCHER MINIMAL_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const std::string folder = PrepareLauncherFolder(argv[1]);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    const std::string launcher = folder + "/varnholm";
    const std::string minimal = fs::absolute(argv[2]).string();
    Measure(c, launcher, folder);  // the first run writes the icon cache
    Measure(c, minimal, folder);

    std::vector<double> launcherMs, minimalMs;
    long launcherPeak = 0, launcherRss = 0, minimalPeak = 0, minimalRss = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample a = Measure(c, launcher, folder);
        const Sample b = Measure(c, minimal, folder);
        if (a.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "a window did not appear\n");
            return 1;
        }
        launcherMs.push_back(a.ms);
        minimalMs.push_back(b.ms);
        launcherPeak = std::max(launcherPeak, a.peakKb);
        launcherRss = std::max(launcherRss, a.rssKb);
        minimalPeak = std::max(minimalPeak, b.peakKb);
        minimalRss = std::max(minimalRss, b.rssKb);
    }
    const double a = Median(launcherMs), b = Median(minimalMs);
    std::printf("cold start to window mapped, median of %d runs\n", runs);
    std::printf("  launcher, full board, cached icons: %7.1f ms   peak %6.1f MB   resident %6.1f MB\n", a,
                launcherPeak / 1024.0, launcherRss / 1024.0);
    std::printf("  minimal Qt window, 46 icon buttons: %7.1f ms   peak %6.1f MB   resident %6.1f MB\n", b,
                minimalPeak / 1024.0, minimalRss / 1024.0);
    std::printf("  ratio launcher / minimal: %.2f\n", a / b);
    fs::remove_all(folder);
    xcb_disconnect(c);
    return 0;
}
