#pragma once
// One launcher per data folder: a second start on the same files brings up
// the running window and ends, instead of rewriting the same files and
// fighting over the same hotkeys.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnholm {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const std::string& dataFolder);
    ~SingleInstance() override;

    enum class Outcome {
        First,        // this process is now the launcher for the folder
        CalledUp,     // another one runs and did what was asked
        Declined,     // another one runs and could not do it: error() says why
        NoAnswer,     // another one holds the folder but did not answer
        Refused,      // the folder's lock file cannot be taken: see error()
    };
    // What a later start asks: "show", "hide", "toggle" or "open F5", with the
    // desktop's leave to take the keyboard that the later start was given
    // (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11), if any.
    struct Request {
        std::string what = "show";
        std::string activationToken;
        std::string startupId;
        bool operator==(const Request&) const = default;
    };
    // The request as one line on the channel, and back; nothing when the line is no request.
    static std::string Line(const Request& request);
    static std::optional<Request> Parse(const std::string& line);
    // A value from the environment fit to travel: printable, no spaces, not too long; else "".
    static std::string Passable(const std::string& value);

    // A later start finding this one running asks it `request`.
    Outcome Acquire(const Request& request);
    // Called with the request of a later start; returns "" when it was done, else why not.
    std::function<std::string(const Request&)> onRequest;
    // Why the lock file could not be taken, or why the running launcher declined.
    const std::string& error() const { return error_; }

    // The abstract socket name for a folder, per user.
    static std::string SocketName(const std::string& dataFolder);

private:
    // A caller's connection while its request line arrives: read as the
    // socket becomes readable, never waited for, dropped at its deadline.
    struct Caller;
    Outcome AskRunning(const Request& request);
    void Accept();
    void Read(Caller* caller);
    void Drop(Caller* caller);
    void Answer(Caller* caller, const std::string& line);

    std::string folder_;
    std::string error_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::unique_ptr<Caller>> callers_;
};

}  // namespace varnholm
