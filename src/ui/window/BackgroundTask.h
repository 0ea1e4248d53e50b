#pragma once
// One job at a time on a thread of its own; its result comes back to the
// interface's thread, where questions and launches belong.
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <thread>
#include <utility>

namespace varnholm {

class BackgroundTask {
public:
    // `context` receives the results; it must outlive the task (its owner waits in its destructor).
    explicit BackgroundTask(QObject* context) : context_(context) {}
    ~BackgroundTask() { Wait(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // True from Start until `done` has run.
    bool busy() const { return busy_; }

    // Runs `job` on the thread and then `done(result)` on the interface's
    // thread. Refused (false) while a job is busy.
    template <typename Job, typename Done>
    bool Start(Job job, Done done) {
        if (busy_) return false;
        busy_ = true;
        Wait();  // the thread of the last job has ended its work; join it
        thread_ = std::thread([this, job = std::move(job), done = std::move(done)]() mutable {
            auto result = job();
            QMetaObject::invokeMethod(
                context_,
                [this, done = std::move(done), result = std::move(result)]() mutable {
                    done(std::move(result));
                    busy_ = false;
                },
                Qt::QueuedConnection);
        });
        return true;
    }

    // Blocks until the job's own work is over (its result may still be on its way).
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    QObject* context_;
    std::thread thread_;
    bool busy_ = false;  // only the interface's thread reads and writes it
};

}  // namespace varnholm
