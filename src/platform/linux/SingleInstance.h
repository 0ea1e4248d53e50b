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
        CalledUp,     // another one runs and has shown its window
        NoAnswer,     // another one holds the folder but did not answer
        Refused,      // the folder's lock file cannot be taken: see error()
    };
    // A later start finding this one running asks it `request` ("show", "hide", "toggle").
    Outcome Acquire(const std::string& request = "show");
    // Called with the request of a later start.
    std::function<void(const std::string&)> onRequest;
    // Why the lock file could not be taken.
    const std::string& error() const { return error_; }

    // The abstract socket name for a folder, per user.
    static std::string SocketName(const std::string& dataFolder);

private:
    bool AskRunning(const std::string& request);
    void Accept();

    std::string folder_;
    std::string error_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace varnholm
