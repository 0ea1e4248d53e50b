#pragma once
// The channel between starts on one data folder, without Qt: a later start
// finds the folder's lock held and hands its request to the launcher that
// holds it, so `varnholm --toggle` from a desktop shortcut costs a process
// start and a socket round trip, not a toolkit.
#include <sys/socket.h>
#include <sys/un.h>

#include <optional>
#include <string>

#include "requests/Request.h"

namespace varnholm {

enum class InstanceOutcome {
    First,     // no launcher holds the folder: this start may become it
    CalledUp,  // another one runs and did what was asked
    Declined,  // another one runs and could not do it: the error says why
    NoAnswer,  // another one holds the folder but did not answer
    Refused,   // the folder's lock file cannot be taken: the error says why
};

struct InstanceAnswer {
    InstanceOutcome outcome = InstanceOutcome::NoAnswer;
    std::string error;
};

// The lock file every launcher of the folder holds while it runs.
std::string InstanceLockPath(const std::string& dataFolder);
// Opens and takes the folder's lock: the descriptor, or -1 with `outcome`
// Refused (cannot be opened) or NoAnswer (another process holds it).
int TakeInstanceLock(const std::string& dataFolder, InstanceAnswer& answer);
// The abstract socket name for a folder, per user; and its address.
std::string InstanceSocketName(const std::string& dataFolder);
socklen_t InstanceAddress(const std::string& name, sockaddr_un& address);

// Asks the launcher that holds the folder's lock; it may still be starting, so
// for a short while a refused connection is tried again. First when the lock
// is let go meanwhile (the holder was ending).
InstanceAnswer AskRunningLauncher(const std::string& dataFolder, const Request& request);
// What a start says on standard error once the running launcher answered (or
// none runs and it only meant to hide a window), and its exit code; nothing
// when the start goes on to become the launcher (First) or to tell why it
// cannot (Refused).
std::optional<int> FinishAnswered(const InstanceAnswer& answer, const Request& request, bool plainStart,
                                  const std::string& dataFolder);
// First when nobody holds the folder (the lock is let go again), else the
// running launcher's answer to `request`.
InstanceAnswer AskIfRunning(const std::string& dataFolder, const Request& request);

}  // namespace varnholm
