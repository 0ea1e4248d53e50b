#pragma once
// One launcher per data folder: a second start on the same files brings up
// the running window and ends, instead of rewriting the same files and
// fighting over the same hotkeys.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/InstanceChannel.h"
#include "requests/Request.h"

namespace varnholm {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const std::string& dataFolder);
    ~SingleInstance() override;

    using Outcome = InstanceOutcome;

    // A later start finding this one running asks it `request`.
    Outcome Acquire(const Request& request);
    // Called with the request of a later start; returns "" when it was done, else why not.
    std::function<std::string(const Request&)> onRequest;
    // Why the lock file could not be taken, or why the running launcher declined.
    const std::string& error() const { return error_; }
    // Whether later starts can reach this one (it took the lock and its channel's name).
    bool listening() const { return listenFd_ >= 0; }

private:
    // A caller's connection while its request line arrives: read as the
    // socket becomes readable, never waited for, dropped at its deadline.
    struct Caller;
    void OpenChannel();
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
