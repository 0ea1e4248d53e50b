// The timed runs of the core: the minute tick and the list dialog's actions.
#include "app/Launcher.h"
#include "app/WindowControl.h"

namespace varnholm {

void Launcher::MinuteTick() {
    if (timeExecutes_.empty()) return;
    SyncWithDisk();
    TimeExecuteList spent;  // run-once records that ran, as they were
    for (const std::tm& minute : minutes_.MinutesToCheck(clock_.Now())) {
        // Several runs due in one minute start in list order.
        for (TimeExecute& run : timeExecutes_) {
            if (!IsDue(run, minute)) continue;
            if (!run.commandOrApplication.empty()) LaunchUnasked(run.commandOrApplication);
            if (run.workMode == WorkMode::RunOnce) {
                spent.push_back(run);
                run.workMode = WorkMode::Invalid;
            }
        }
    }
    // A run that ran once is written at once, so a restart cannot run it again.
    if (spent.empty() || SaveTimedRuns(false)) return;
    // A hand edit came first and was read: the spent runs are marked in it and written again.
    bool marked = false;
    for (const TimeExecute& once : spent)
        for (TimeExecute& run : timeExecutes_)
            if (run == once) {
                run.workMode = WorkMode::Invalid;
                marked = true;
                break;
            }
    if (marked) SaveTimedRuns(false);
}

// The board's rule for the timed runs too: a file changed on disk since we
// read it, or while we write, is read and kept, never overwritten.
bool Launcher::SaveTimedRuns(bool userChange) {
    const FileStamp onDisk = StampOf(TimedRunsPath());
    const auto keepTheirs = [&] {
        ReloadTimedRuns();
        if (!userChange) return false;
        if (timedEdit_) messages_.Tell("timeExecutes.xml 现在无法读取（可能正被编辑），为免覆盖其中的内容，刚才的更改没有保存。");
        else messages_.Tell("timeExecutes.xml 刚被其他程序修改，已重新读取；刚才的更改没有保存，请再做一次。");
        return false;
    };
    if (onDisk.exists && onDisk != timedStamp_) return keepTheirs();
    const IoResult saved = CXML::WriteTimeExecutes(timeExecutes_, TimedRunsPath(), Durability::Flushed,
                                                   onDisk.exists ? &timedStamp_ : &onDisk);
    if (saved.changedOnDisk) return keepTheirs();
    if (saved.ok) {
        timedStamp_ = saved.written;
        return true;
    }
    timedStamp_ = StampOf(TimedRunsPath());
    messages_.Fail("保存失败！\n" + saved.error);
    return false;
}

TimeExecuteList Launcher::CurrentTimedRuns() {
    SyncWithDisk();
    return timeExecutes_;
}

TimeExecute* Launcher::ShownTimedRun(const TimeExecute& shown) {
    for (TimeExecute& run : timeExecutes_)
        if (run == shown) return &run;
    messages_.Tell("定时运行项目“" + shown.title + "”已被其他程序修改或删除，列表已重新读取，请再做一次。");
    return nullptr;
}

bool Launcher::AddTimedRun(const TimeExecute& run) {
    return ChangeTimedRuns([&] {
        timeExecutes_.push_back(run);
        return true;
    });
}

bool Launcher::ReplaceTimedRun(const TimeExecute& shown, const TimeExecute& edited) {
    return ChangeTimedRuns([&] {
        TimeExecute* run = ShownTimedRun(shown);
        if (run) *run = edited;
        return run != nullptr;
    });
}

// Pausing and deleting are written too: a deleted run must not come back at the next start.
bool Launcher::PauseTimedRun(const TimeExecute& shown) {
    return ChangeTimedRuns([&] {
        TimeExecute* run = ShownTimedRun(shown);
        if (run) run->workMode = WorkMode::Invalid;
        return run != nullptr;
    });
}

bool Launcher::DeleteTimedRun(const TimeExecute& shown) {
    return ChangeTimedRuns([&] {
        TimeExecute* run = ShownTimedRun(shown);
        if (run) timeExecutes_.erase(timeExecutes_.begin() + (run - timeExecutes_.data()));
        return run != nullptr;
    });
}

void Launcher::ConfirmTimedRuns() {
    ChangeTimedRuns([] { return true; });
    if (!timeExecutes_.empty())
        messages_.Tell("计时器已启动，共" + std::to_string(timeExecutes_.size()) + "个定时运行项目");
}

}  // namespace varnholm
