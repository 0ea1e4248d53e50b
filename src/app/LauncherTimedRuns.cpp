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
            if (!run.commandOrApplication.empty()) LaunchTarget(run.commandOrApplication, window_, opener_);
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

void Launcher::AddTimedRun(const TimeExecute& run) {
    timeExecutes_.push_back(run);
    SaveTimedRuns();
}

void Launcher::ReplaceTimedRun(std::size_t index, const TimeExecute& run) {
    if (index >= timeExecutes_.size()) return;
    timeExecutes_[index] = run;
    SaveTimedRuns();
}

// Pausing and deleting are written too: a deleted run must not come back at the next start.
void Launcher::PauseTimedRun(std::size_t index) {
    if (index >= timeExecutes_.size()) return;
    timeExecutes_[index].workMode = WorkMode::Invalid;
    SaveTimedRuns();
}

void Launcher::DeleteTimedRun(std::size_t index) {
    if (index >= timeExecutes_.size()) return;
    timeExecutes_.erase(timeExecutes_.begin() + static_cast<std::ptrdiff_t>(index));
    SaveTimedRuns();
}

void Launcher::ConfirmTimedRuns() {
    SaveTimedRuns();
    if (!timeExecutes_.empty())
        messages_.Tell("计时器已启动，共" + std::to_string(timeExecutes_.size()) + "个定时运行项目");
}

}  // namespace varnholm
