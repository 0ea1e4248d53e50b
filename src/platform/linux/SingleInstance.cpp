#include "platform/linux/SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QTimer>
#include <algorithm>
#include <string>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "common/FileIo.h"

namespace varnholm {
namespace {

// An abstract socket: nothing on disk to clean up after a crash.
socklen_t AbstractAddress(const std::string& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

constexpr std::size_t kLongestValue = 255;

bool IsWord(const std::string& text, std::size_t longest) {
    return !text.empty() && text.size() <= longest &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

std::string SingleInstance::Passable(const std::string& value) { return IsWord(value, kLongestValue) ? value : ""; }

std::string SingleInstance::Line(const Request& request) {
    std::string line = request.what;
    if (const std::string token = Passable(request.activationToken); !token.empty()) line += " token=" + token;
    if (const std::string id = Passable(request.startupId); !id.empty()) line += " startup=" + id;
    return line;
}

// One of the window's three words, or "open" and a short cell name; then the
// desktop's leave to take the keyboard, each part at most once.
std::optional<SingleInstance::Request> SingleInstance::Parse(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    Request request;
    std::size_t next = 1;
    if (words[0] == "show" || words[0] == "hide" || words[0] == "toggle") {
        request.what = words[0];
    } else if (words[0] == "open" && words.size() > 1 && IsWord(words[1], 16)) {
        request.what = "open " + words[1];
        next = 2;
    } else {
        return std::nullopt;
    }
    for (; next < words.size(); ++next) {
        const std::string& word = words[next];
        std::string* value = word.rfind("token=", 0) == 0     ? &request.activationToken
                             : word.rfind("startup=", 0) == 0 ? &request.startupId
                                                              : nullptr;
        if (!value || !value->empty()) return std::nullopt;
        *value = word.substr(word.find('=') + 1);
        if (!IsWord(*value, kLongestValue)) return std::nullopt;
    }
    return request;
}

SingleInstance::SingleInstance(const std::string& dataFolder) : folder_(dataFolder) {}

SingleInstance::~SingleInstance() {
    while (!callers_.empty()) Drop(callers_.back().get());
    notifier_.reset();
    if (listenFd_ >= 0) close(listenFd_);
    if (lockFd_ >= 0) close(lockFd_);
}

std::string SingleInstance::SocketName(const std::string& dataFolder) {
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(dataFolder), QCryptographicHash::Sha256);
    return "varnholm-" + std::to_string(getuid()) + "-" + hash.toHex().left(16).toStdString();
}

SingleInstance::Outcome SingleInstance::Acquire(const Request& request) {
    const std::string lockPath = JoinPath(folder_, ".varnholm.lock");
    lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Unguarded, a second launcher could run on the same files and overwrite them.
    if (lockFd_ < 0) {
        error_ = lockPath + "：" + ErrnoReason(errno);
        return Outcome::Refused;
    }
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd_);
        lockFd_ = -1;
        return AskRunning(request);
    }
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address;
    const socklen_t length = AbstractAddress(SocketName(folder_), address);
    if (listenFd_ >= 0 && bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(listenFd_, 16) == 0) {
        notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
    }
    return Outcome::First;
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
    if (const std::optional<Request> request = Parse(line); request && onRequest) {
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

SingleInstance::Outcome SingleInstance::AskRunning(const Request& request) {
    // The running launcher may still be starting: try for a short while.
    sockaddr_un address;
    const socklen_t length = AbstractAddress(SocketName(folder_), address);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return Outcome::NoAnswer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            // The name can be taken by anyone: a listener of another user gets no request and gives no answer.
            ucred server{};
            socklen_t size = sizeof server;
            if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &server, &size) != 0 || server.uid != getuid()) {
                close(fd);
                return Outcome::NoAnswer;
            }
            std::string reply;
            const std::string line = Line(request) + "\n";
            if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
                timeval wait{3, 0};  // a busy launcher answers within its next turn of the event loop
                setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                char buffer[512];
                ssize_t n;
                while (reply.find('\n') == std::string::npos && reply.size() < 1024 &&
                       (n = recv(fd, buffer, sizeof buffer, 0)) > 0)
                    reply.append(buffer, static_cast<std::size_t>(n));
            }
            close(fd);
            if (reply == "ok\n") return Outcome::CalledUp;
            if (reply.rfind("no ", 0) == 0 && reply.back() == '\n') {
                error_ = reply.substr(3, reply.size() - 4);
                return Outcome::Declined;
            }
            return Outcome::NoAnswer;
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Outcome::NoAnswer;
}

}  // namespace varnholm
