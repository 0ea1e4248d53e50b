#pragma once
// What the timed-run list asks of its owner. Records are named by their
// content as the list showed them, not by row: a hand edit may reorder or
// shorten the file while the list is open, and an action must then reach the
// record the user saw or nothing at all.
#include <vector>

#include "timedruns/TimedRun.h"

namespace varnholm {

class TimedRunEditor {
public:
    virtual ~TimedRunEditor() = default;
    // The records as they are now, hand edits included.
    virtual TimedRunList CurrentTimedRuns() = 0;
    // Each returns false, after telling the user, when `shown` is no longer in the list.
    virtual bool AddTimedRun(const TimedRun& run) = 0;
    virtual bool ReplaceTimedRun(const TimedRun& shown, const TimedRun& edited) = 0;
    virtual bool PauseTimedRun(const TimedRun& shown) = 0;
    virtual bool DeleteTimedRun(const TimedRun& shown) = 0;
};

}  // namespace varnholm
