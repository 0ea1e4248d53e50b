// The timed runs of the core: the minute tick and the list dialog's actions.
#include "app/Launcher.h"
#include "app/WindowControl.h"

namespace varnholm {

void Launcher::MinuteTick() {
    if (timeExecutes_.empty()) return;
    SyncWithDisk();
    bool turnedInvalid = false;
    for (const std::tm& minute : minutes_.MinutesToCheck(clock_.Now())) {
        // Several runs due in one minute start in list order.
        for (TimeExecute& run : timeExecutes_) {
            if (!IsDue(run, minute)) continue;
            if (!run.commandOrApplication.empty()) LaunchUnasked(run.commandOrApplication);
            if (run.workMode == WorkMode::RunOnce) {
                run.workMode = WorkMode::Invalid;
                turnedInvalid = true;
            }
        }
    }
    // A run that ran once is written at once, so a restart cannot run it again.
    if (turnedInvalid) SaveTimedRuns();
}

bool Launcher::SaveTimedRuns() {
    const IoResult saved = CXML::SaveTimeExecutes(timeExecutes_, board_.run.moduleDir, kTimeExecutesFileName);
    timedStamp_ = StampOf(TimedRunsPath());
    if (saved.ok) return true;
    messages_.Fail("保存失败！\n" + saved.error);
    return false;
}

TimeExecuteList Launcher::CurrentTimedRuns() {
    SyncWithDisk();
    return timeExecutes_;
}

TimeExecute* Launcher::ShownTimedRun(const TimeExecute& shown) {
    SyncWithDisk();
    for (TimeExecute& run : timeExecutes_)
        if (run == shown) return &run;
    messages_.Tell("定时运行项目“" + shown.title + "”已被其他程序修改或删除，列表已重新读取，请再做一次。");
    return nullptr;
}

bool Launcher::AddTimedRun(const TimeExecute& run) {
    SyncWithDisk();
    timeExecutes_.push_back(run);
    return SaveTimedRuns();
}

bool Launcher::ReplaceTimedRun(const TimeExecute& shown, const TimeExecute& edited) {
    TimeExecute* run = ShownTimedRun(shown);
    if (!run) return false;
    *run = edited;
    return SaveTimedRuns();
}

// Pausing and deleting are written too: a deleted run must not come back at the next start.
bool Launcher::PauseTimedRun(const TimeExecute& shown) {
    TimeExecute* run = ShownTimedRun(shown);
    if (!run) return false;
    run->workMode = WorkMode::Invalid;
    return SaveTimedRuns();
}

bool Launcher::DeleteTimedRun(const TimeExecute& shown) {
    TimeExecute* run = ShownTimedRun(shown);
    if (!run) return false;
    timeExecutes_.erase(timeExecutes_.begin() + (run - timeExecutes_.data()));
    return SaveTimedRuns();
}

void Launcher::ConfirmTimedRuns() {
    SyncWithDisk();
    SaveTimedRuns();
    if (!timeExecutes_.empty())
        messages_.Tell("计时器已启动，共" + std::to_string(timeExecutes_.size()) + "个定时运行项目");
}

}  // namespace varnholm
