#include "platform/linux/InstanceChannel.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "common/FileIo.h"
#include "common/Sha256.h"

namespace varnholm {

std::string InstanceLockPath(const std::string& dataFolder) { return JoinPath(dataFolder, ".varnholm.lock"); }

int TakeInstanceLock(const std::string& dataFolder, InstanceAnswer& answer) {
    const std::string lockPath = InstanceLockPath(dataFolder);
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Unguarded, a second launcher could run on the same files and overwrite them.
    if (fd < 0) {
        answer = {InstanceOutcome::Refused, lockPath + "：" + ErrnoReason(errno)};
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        answer = {InstanceOutcome::NoAnswer, {}};
        return -1;
    }
    answer = {InstanceOutcome::First, {}};
    return fd;
}

std::string InstanceSocketName(const std::string& dataFolder) {
    return "varnholm-" + std::to_string(getuid()) + "-" + Sha256Hex(dataFolder).substr(0, 16);
}

// An abstract socket: nothing on disk to clean up after a crash.
socklen_t InstanceAddress(const std::string& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

namespace {

InstanceAnswer Converse(int fd, const Request& request) {
    // The name can be taken by anyone: a listener of another user gets no request and gives no answer.
    ucred server{};
    socklen_t size = sizeof server;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &server, &size) != 0 || server.uid != getuid()) return {};
    std::string reply;
    const std::string line = RequestLine(request) + "\n";
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
        timeval wait{3, 0};  // a busy launcher answers within its next turn of the event loop
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[512];
        ssize_t n;
        while (reply.find('\n') == std::string::npos && reply.size() < 1024 &&
               (n = recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
    }
    if (reply == "ok\n") return {InstanceOutcome::CalledUp, {}};
    if (reply.rfind("no ", 0) == 0 && reply.back() == '\n')
        return {InstanceOutcome::Declined, reply.substr(3, reply.size() - 4)};
    return {};
}

// True when nobody holds the folder's lock (any more).
bool LockIsFree(const std::string& dataFolder) {
    InstanceAnswer unheld;
    const int lock = TakeInstanceLock(dataFolder, unheld);
    if (lock < 0) return false;
    close(lock);
    return true;
}

void Pause(long ms) {
    const timespec pause{0, ms * 1'000'000};
    nanosleep(&pause, nullptr);
}

}  // namespace

InstanceAnswer AskRunningLauncher(const std::string& dataFolder, const Request& request) {
    sockaddr_un address;
    const socklen_t length = InstanceAddress(InstanceSocketName(dataFolder), address);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return {};
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            const InstanceAnswer answer = Converse(fd, request);
            close(fd);
            if (answer.outcome != InstanceOutcome::NoAnswer) return answer;
            // A launcher that is ending still takes connections until its channel closes,
            // and lets go of its lock as it goes: then nobody runs any more.
            for (int look = 0; look < 5; ++look) {
                if (LockIsFree(dataFolder)) return {InstanceOutcome::First, {}};
                Pause(20);
            }
            return answer;
        }
        close(fd);
        // Nobody listens: the holder is still starting, or it is ending.
        if (LockIsFree(dataFolder)) return {InstanceOutcome::First, {}};
        Pause(100);
    }
    return {};
}

std::optional<int> FinishAnswered(const InstanceAnswer& answer, const Request& request, bool plainStart,
                                  const std::string& dataFolder) {
    const auto say = [](const std::string& text) { std::fputs(("varnholm: " + text + "\n").c_str(), stderr); };
    switch (answer.outcome) {
        case InstanceOutcome::First:
            if (request.kind != Request::Kind::Hide) return std::nullopt;
            say("no launcher runs on " + dataFolder + "; nothing to hide.");
            return 0;
        case InstanceOutcome::CalledUp:
            if (plainStart) say("already running on " + dataFolder + "; its window was called up.");
            return 0;
        case InstanceOutcome::Declined:
            say(answer.error);
            return 2;
        case InstanceOutcome::NoAnswer:
            say("another launcher holds " + dataFolder + " but did not answer; its window was not called up.");
            return 1;
        case InstanceOutcome::Refused: return std::nullopt;
    }
    return std::nullopt;
}

InstanceAnswer AskIfRunning(const std::string& dataFolder, const Request& request) {
    InstanceAnswer answer;
    const int lock = TakeInstanceLock(dataFolder, answer);
    if (lock >= 0) close(lock);  // nobody runs: the start that follows takes it for good
    if (answer.outcome != InstanceOutcome::NoAnswer) return answer;
    return AskRunningLauncher(dataFolder, request);
}

}  // namespace varnholm
