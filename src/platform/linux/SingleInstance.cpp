#include "platform/linux/SingleInstance.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "common/FileIo.h"

namespace varnholm {

SingleInstance::SingleInstance(const std::string& dataFolder) : folder_(dataFolder) {}

SingleInstance::~SingleInstance() {
    while (!callers_.empty()) Drop(callers_.back().get());
    notifier_.reset();
    if (listenFd_ >= 0) close(listenFd_);
    if (lockFd_ >= 0) close(lockFd_);
}

SingleInstance::Outcome SingleInstance::Acquire(const Request& request) {
    InstanceAnswer answer;
    // The holder may end while it is asked; then the lock is tried again, a few
    // times, as another start may take it first.
    for (int round = 0; (lockFd_ = TakeInstanceLock(folder_, answer)) < 0; ++round) {
        if (answer.outcome == Outcome::NoAnswer) answer = AskRunningLauncher(folder_, request);
        if (answer.outcome != Outcome::First || round == 2) {
            error_ = answer.error;
            return answer.outcome == Outcome::First ? Outcome::NoAnswer : answer.outcome;
        }
    }
    OpenChannel();
    return Outcome::First;
}

namespace {

// Whether the name is held by a socket of another user, which no wait sends away.
bool HeldByAnotherUser(const sockaddr_un& address, socklen_t length) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    ucred holder{};
    socklen_t size = sizeof holder;
    const bool other = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                       getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &holder, &size) == 0 && holder.uid != getuid();
    close(fd);
    return other;
}

}  // namespace

void SingleInstance::OpenChannel() {
    sockaddr_un address;
    const socklen_t length = InstanceAddress(InstanceSocketName(folder_), address);
    // A launcher that was just killed lets go of its lock before the kernel has closed its
    // channel: the name is taken as soon as that one is gone, for a start without a channel
    // of its own would be out of reach of every later start (the call-up of `--toggle`).
    constexpr int kTries = 100;  // a second in all
    for (int tries = 1;; ++tries) {
        listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listenFd_ >= 0 && bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            listen(listenFd_, 16) == 0) {
            notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
            connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
            return;
        }
        const int why = errno;
        if (listenFd_ >= 0) close(listenFd_);
        listenFd_ = -1;
        if (why != EADDRINUSE || tries == kTries || (tries == 1 && HeldByAnotherUser(address, length))) {
            std::fputs(("varnholm: 无法打开启动器的通道（" + std::string(std::strerror(why)) +
                        "）：之后的启动（例如 varnholm --toggle）无法唤出这个窗口。\n")
                           .c_str(),
                       stderr);
            return;
        }
        usleep(10'000);
    }
}

struct SingleInstance::Caller {
    int fd = -1;
    std::string received;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QTimer> deadline;
};

namespace {
// A later start writes its one line at once; a caller that is slower, or
// sends more, or holds many connections, is dropped without an answer.
constexpr int kCallersAtOnce = 8;
constexpr int kCallerDeadlineMs = 1000;
constexpr std::size_t kLongestLine = 1024;
}  // namespace

void SingleInstance::Accept() {
    for (int accepted = 0; accepted < 16; ++accepted) {
        const int peer = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) return;
        // Only the same user may call the window up; anyone else is dropped at once.
        ucred credentials{};
        socklen_t size = sizeof credentials;
        if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != getuid() ||
            static_cast<int>(callers_.size()) >= kCallersAtOnce) {
            close(peer);
            continue;
        }
        auto caller = std::make_unique<Caller>();
        Caller* raw = caller.get();
        caller->fd = peer;
        caller->readable = std::make_unique<QSocketNotifier>(peer, QSocketNotifier::Read);
        connect(caller->readable.get(), &QSocketNotifier::activated, this, [this, raw] { Read(raw); });
        caller->deadline = std::make_unique<QTimer>();
        caller->deadline->setSingleShot(true);
        connect(caller->deadline.get(), &QTimer::timeout, this, [this, raw] { Drop(raw); });
        caller->deadline->start(kCallerDeadlineMs);
        callers_.push_back(std::move(caller));
        Read(raw);  // a line written before the connection was taken is there already
    }
}

void SingleInstance::Read(Caller* caller) {
    char buffer[512];
    for (;;) {
        const ssize_t n = recv(caller->fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // the rest comes later
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Drop(caller);  // gone before a whole line
        caller->received.append(buffer, static_cast<std::size_t>(n));
        if (const std::size_t end = caller->received.find('\n'); end != std::string::npos) {
            if (end > kLongestLine) return Drop(caller);
            std::string line = caller->received.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Answer(caller, line);
        }
        if (caller->received.size() > kLongestLine) return Drop(caller);
    }
}

void SingleInstance::Answer(Caller* caller, const std::string& line) {
    const int fd = std::exchange(caller->fd, -1);
    Drop(caller);
    if (const std::optional<Request> request = ParseRequestLine(line); request && onRequest) {
        // Answered before the request is carried out, so a box it leads to never holds up the caller.
        const std::string refusal = onRequest(*request);
        const std::string reply = refusal.empty() ? "ok\n" : "no " + refusal + "\n";
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    close(fd);
}

void SingleInstance::Drop(Caller* caller) {
    const auto it = std::find_if(callers_.begin(), callers_.end(), [caller](const auto& c) { return c.get() == caller; });
    if (it == callers_.end()) return;
    std::unique_ptr<Caller> gone = std::move(*it);
    callers_.erase(it);
    gone->readable->setEnabled(false);
    gone->deadline->stop();
    if (gone->fd >= 0) close(gone->fd);
    // Deleted once back in the event loop: this may run inside the notifier's or the timer's own signal.
    gone->readable.release()->deleteLater();
    gone->deadline.release()->deleteLater();
}

}  // namespace varnholm
