#pragma once
// A child started by posix_spawn begins with default signal handling and no
// blocked signals, whatever the thread that starts it has set for itself.
#include <signal.h>
#include <spawn.h>

namespace varnholm {

// Initialises `attr` so; `flags` adds to the signal flags (POSIX_SPAWN_SETSID, say).
inline void InitCleanSignals(posix_spawnattr_t& attr, short flags = 0) {
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | flags));
}

}  // namespace varnholm
