#pragma once
// What the display benchmarks share: the monotonic clock, pauses, the median,
// a program's failure line, keys pressed through XTEST, the X event loop, and
// starting a program with no terminal.
#include <fcntl.h>
#include <spawn.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace varnholm::bench {

inline long long NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000LL + t.tv_nsec / 1000;
}
inline long long NowMs() { return NowUs() / 1000; }

inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// "PROGRAM: WHAT" on stderr, and exit 1.
[[noreturn]] inline void FailAs(const char* program, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program, what.c_str());
    std::exit(1);
}

// The keys pressed in order and released in reverse, as a chord is typed.
inline void PressKeys(xcb_connection_t* c, xcb_window_t root, std::initializer_list<xcb_keycode_t> keys) {
    for (xcb_keycode_t k : keys) xcb_test_fake_input(c, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, root, 0, 0, 0);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(c);
}

// Hands each X event to `seen` until it says it has seen enough (true) or the
// clock passes `deadlineUs` (false), looking again every `pauseUs` while none
// is waiting. A broken connection ends the program as `program`.
inline bool PumpEvents(xcb_connection_t* c, long long deadlineUs, int pauseUs,
                       const std::function<bool(xcb_generic_event_t*)>& seen, const char* program) {
    while (NowUs() < deadlineUs) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c)) FailAs(program, "the X connection broke");
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
            continue;
        }
        const bool done = seen(e);
        std::free(e);
        if (done) return true;
    }
    return false;
}

// Starts `args` in `dir` reading nothing and writing nowhere (its standard error
// to `errFile` when one is named); -1 when it could not be started.
// `searchPath`: the program is looked up on PATH.
inline pid_t SpawnQuiet(const std::vector<std::string>& args, const std::string& dir, const std::string& errFile = "",
                        bool searchPath = false) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errFile.empty() ? "/dev/null" : errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
    pid_t pid = -1;
    const int failed = searchPath ? posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ)
                                  : posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

}  // namespace varnholm::bench
