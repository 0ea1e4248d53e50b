#pragma once
// The timed runs of the core: the minute tick that opens what is due, and the
// list dialog's actions, each written to timeExecutes.xml at once.
#include "app/Session.h"
#include "timedruns/Scheduler.h"

namespace varnholm {

class TimedRunsCore {
public:
    TimedRunsCore(Session& session, ClockPort& clock) : session_(session), clock_(clock) {}

    // Once a minute (or more often): opens every run due in the minutes not checked yet.
    void MinuteTick();
    // Hand edits read first; the records are named by their content as the list showed them.
    TimedRunList Current();
    bool Add(const TimedRun& run);
    bool Replace(const TimedRun& shown, const TimedRun& edited);
    bool Pause(const TimedRun& shown);
    bool Delete(const TimedRun& shown);
    // 执行: written, and the user told how many runs the timer now has.
    void Confirm();

private:
    // The record the list showed, as it is now, or null after telling the user it is gone.
    TimedRun* Shown(const TimedRun& shown);
    // Run-once records as they were before the scheduler spent them: a list
    // still showing one acts on the spent record, not on "another program's" edit.
    TimedRunList spentByUs_;

    Session& session_;
    ClockPort& clock_;
    MinuteCursor minutes_;
};

}  // namespace varnholm
