#include "timedruns/Scheduler.h"

namespace varnholm {

bool IsDue(const TimedRun& run, const std::tm& local) {
    if (run.workMode == WorkMode::Invalid) return false;
    const int month = local.tm_mon, day = local.tm_mday - 1, hour = local.tm_hour, minute = local.tm_min;
    if (month < 0 || month >= 12 || day < 0 || day >= 31 || hour < 0 || hour >= 24 || minute < 0 || minute >= 60)
        return false;
    return run.workMonth[month] && run.workDay[day] && run.workHour[hour] && run.workMinute[minute];
}

std::vector<std::tm> MinuteCursor::MinutesToCheck(const std::tm& now) {
    constexpr std::time_t kMinute = 60;
    constexpr std::time_t kBusySlack = 5 * kMinute;
    std::tm copy = now;
    copy.tm_sec = 0;
    // With -1, mktime works out itself whether daylight saving time applies.
    copy.tm_isdst = -1;
    const std::time_t minute = std::mktime(&copy);
    std::vector<std::tm> minutes;
    if (lastChecked_ && *lastChecked_ == minute) return minutes;
    std::time_t first = minute;
    // Last checked 10:00 and now 10:03 gives 10:01, 10:02 and 10:03; at 10:06 the gap exceeds five
    // minutes and only 10:06 is given.
    if (lastChecked_ && minute > *lastChecked_ && minute - *lastChecked_ <= kBusySlack) first = *lastChecked_ + kMinute;
    for (std::time_t t = first; t <= minute; t += kMinute) {
        std::tm local{};
        localtime_r(&t, &local);
        minutes.push_back(local);
    }
    lastChecked_ = minute;
    return minutes;
}

std::optional<std::string> CheckTimedRun(const std::string& command, const std::string& title) {
    if (command.empty()) return "未填写要运行的命令或程序！";
    if (title.empty()) return "未填写标题！";
    return std::nullopt;
}

std::string TimedRunRow(const TimedRun& run) {
    const char* mode = run.workMode == WorkMode::Loop ? "循环" : run.workMode == WorkMode::RunOnce ? "仅运行一次" : "无效";
    return run.title + "(" + mode + ")";
}

}  // namespace varnholm
