#pragma once
// When a timed run is due, and which minutes a tick checks.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "timedruns/TimedRun.h"

namespace varnholm {

// Due in the minute of `local` (month, day, hour, minute all set); never for Invalid.
bool IsDue(const TimedRun& run, const std::tm& local);

// The minutes one tick checks, as local times. Each minute is checked once:
// a tick in a minute already checked checks nothing; minutes a busy machine
// let slip (up to five) are checked late; after a longer gap (a suspend, the
// clock set forward or back) only the current minute is, so missed runs are
// never made up all at once.
class MinuteCursor {
public:
    std::vector<std::tm> MinutesToCheck(const std::tm& now);

private:
    std::optional<std::time_t> lastChecked_;  // the start of the last minute checked
};

// The message of the add/edit dialog's 保存, or nothing when the record may be saved.
std::optional<std::string> CheckTimedRun(const std::string& command, const std::string& title);

// "备份(循环)": the list dialog's row for a record.
std::string TimedRunRow(const TimedRun& run);

}  // namespace varnholm
