#pragma once
// One launcher per data folder: a second start on the same files brings up
// the running window and ends, instead of rewriting the same files and
// fighting over the same hotkeys.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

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
    // A later start finding this one running asks it `request` ("show", "hide", "toggle", "open F5").
    Outcome Acquire(const std::string& request = "show");
    // Called with the request of a later start; returns "" when it was done, else why not.
    std::function<std::string(const std::string&)> onRequest;
    // Why the lock file could not be taken, or why the running launcher declined.
    const std::string& error() const { return error_; }

    // The abstract socket name for a folder, per user.
    static std::string SocketName(const std::string& dataFolder);

private:
    Outcome AskRunning(const std::string& request);
    void Accept();

    std::string folder_;
    std::string error_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace varnholm
