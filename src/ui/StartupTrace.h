#pragma once
// VARNHOLM_TRACE=1 prints one line per start-up phase with the milliseconds
// since the process began (to the kernel's 10 ms clock tick), so anyone can see
// where start-up time goes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace varnholm {

inline void TracePhase(const char* phase) {
    static const bool on = [] {
        const char* v = std::getenv("VARNHOLM_TRACE");
        return v && *v && *v != '0';
    }();
    if (!on) return;
    // The process's own start, not main's: the time the loader takes counts too.
    static const double start = [] {
        unsigned long long ticks = 0;
        if (FILE* f = std::fopen("/proc/self/stat", "r")) {
            char buf[1024];
            const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            buf[n] = 0;
            const char* p = buf;
            for (int field = 0; field < 21 && *p; ++p)
                if (*p == ' ') ++field;
            ticks = std::strtoull(p, nullptr, 10);
        }
        timespec boot{};
        clock_gettime(CLOCK_BOOTTIME, &boot);
        const double nowMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
        const double startMs = ticks * 1000.0 / 100.0;  // clock ticks of 1/100 s
        timespec mono{};
        clock_gettime(CLOCK_MONOTONIC, &mono);
        return mono.tv_sec * 1000.0 + mono.tv_nsec / 1e6 - (nowMs - startMs);
    }();
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    // The monotonic clock too, in brackets: a harness that noted it at fork gets exact figures.
    const double nowMs = mono.tv_sec * 1000.0 + mono.tv_nsec / 1e6;
    // And the calling thread's processor time: a phase whose wall time grew while this did
    // not waited (for the display, a lock); one where both grew was the machine's slower moment.
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "varnholm-trace %8.1f ms  %s  [%.3f] cpu %.2f ms\n", nowMs - start, phase, nowMs,
                 cpu.tv_sec * 1000.0 + cpu.tv_nsec / 1e6);
}

}  // namespace varnholm
