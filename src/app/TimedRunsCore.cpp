#include "app/TimedRunsCore.h"

#include <algorithm>

namespace varnholm {

void TimedRunsCore::MinuteTick() {
    TimedRunList& runs = session_.timedRuns();
    if (runs.empty()) return;
    session_.SyncWithDisk();
    TimedRunList spent;  // run-once records that ran, as they were
    for (const std::tm& minute : minutes_.MinutesToCheck(clock_.Now())) {
        // Several runs due in one minute start in list order.
        for (TimedRun& run : runs) {
            if (!IsDue(run, minute)) continue;
            if (!run.commandOrApplication.empty()) session_.LaunchUnasked(run.commandOrApplication);
            if (run.workMode == WorkMode::RunOnce) {
                spent.push_back(run);
                spentByUs_.push_back(run);
                if (spentByUs_.size() > 1000) spentByUs_.erase(spentByUs_.begin());
                run.workMode = WorkMode::Invalid;
            }
        }
    }
    // A run that ran once is written at once, so a restart cannot run it again.
    if (spent.empty() || session_.SaveTimedRuns(false)) return;
    // A hand edit came first and was read: the spent runs are marked in it and written again.
    bool marked = false;
    for (const TimedRun& once : spent)
        for (TimedRun& run : runs)
            if (run == once) {
                run.workMode = WorkMode::Invalid;
                marked = true;
                break;
            }
    if (marked) session_.SaveTimedRuns(false);
}

TimedRunList TimedRunsCore::Current() {
    session_.SyncWithDisk();
    return session_.timedRuns();
}

TimedRun* TimedRunsCore::Shown(const TimedRun& shown) {
    for (TimedRun& run : session_.timedRuns())
        if (run == shown) return &run;
    if (std::find(spentByUs_.begin(), spentByUs_.end(), shown) != spentByUs_.end()) {
        TimedRun spent = shown;
        spent.workMode = WorkMode::Invalid;
        for (TimedRun& run : session_.timedRuns())
            if (run == spent) return &run;
    }
    session_.messages().Tell("定时运行项目“" + shown.title + "”已被其他程序修改或删除，列表已重新读取，请再做一次。");
    return nullptr;
}

bool TimedRunsCore::Add(const TimedRun& run) {
    return session_.ChangeTimedRuns([&] {
        session_.timedRuns().push_back(run);
        return true;
    });
}

bool TimedRunsCore::Replace(const TimedRun& shown, const TimedRun& edited) {
    return session_.ChangeTimedRuns([&] {
        TimedRun* run = Shown(shown);
        if (!run) return false;
        // Spent by the scheduler while the editor was open: the user's edit is kept, and the
        // record stays spent unless the user chose another mode.
        const bool spentMeanwhile = run->workMode == WorkMode::Invalid && shown.workMode == WorkMode::RunOnce;
        *run = edited;
        if (spentMeanwhile && edited.workMode == WorkMode::RunOnce) run->workMode = WorkMode::Invalid;
        return true;
    });
}

// Pausing and deleting are written too: a deleted run must not come back at the next start.
bool TimedRunsCore::Pause(const TimedRun& shown) {
    return session_.ChangeTimedRuns([&] {
        TimedRun* run = Shown(shown);
        if (run) run->workMode = WorkMode::Invalid;
        return run != nullptr;
    });
}

bool TimedRunsCore::Delete(const TimedRun& shown) {
    return session_.ChangeTimedRuns([&] {
        TimedRunList& runs = session_.timedRuns();
        TimedRun* run = Shown(shown);
        if (run) runs.erase(runs.begin() + (run - runs.data()));
        return run != nullptr;
    });
}

void TimedRunsCore::Confirm() {
    session_.ChangeTimedRuns([] { return true; });
    if (const std::size_t count = session_.timedRuns().size(); count > 0)
        session_.messages().Tell("计时器已启动，共" + std::to_string(count) + "个定时运行项目");
}

}  // namespace varnholm
