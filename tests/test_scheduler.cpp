// The minute scheduler: when a record is due, which minutes a tick checks,
// and the core's tick over a list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestSupport.h"
#include "app/Launcher.h"
#include "timedruns/Scheduler.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    std::mktime(&t);
    return t;
}

TimedRun Record(const std::string& command, int mode = WorkMode::Loop) {
    TimedRun run;
    run.commandOrApplication = command;
    run.title = command;
    run.workMode = mode;
    run.workMonth.fill(1);
    run.workDay.fill(1);
    run.workHour.fill(1);
    run.workMinute.fill(1);
    return run;
}

TimedRun Only(TimedRun run, int month, int day, int hour, int minute) {
    run.workMonth.fill(0);
    run.workDay.fill(0);
    run.workHour.fill(0);
    run.workMinute.fill(0);
    if (month) run.workMonth[month - 1] = 1; else run.workMonth.fill(1);
    if (day) run.workDay[day - 1] = 1; else run.workDay.fill(1);
    run.workHour[hour] = 1;
    run.workMinute[minute] = 1;
    return run;
}

}  // namespace

TEST(Scheduler, ASimulatedYearMinuteByMinute) {
    setenv("TZ", "UTC", 1);
    tzset();
    const TimedRun day31 = Only(Record("/31"), 0, 31, 12, 0);
    const TimedRun leapDay = Only(Record("/29feb"), 2, 29, 0, 0);
    TimedRun once = Only(Record("/once", WorkMode::RunOnce), 1, 1, 0, 5);
    const TimedRun never = Record("/never", WorkMode::Invalid);
    for (const int year : {2024, 2025}) {
        int day31Runs = 0, leapRuns = 0, onceRuns = 0, neverRuns = 0;
        MinuteCursor cursor;
        std::time_t t = std::mktime(std::make_unique<std::tm>(At(year, 1, 1, 0, 0)).get());
        const std::time_t end = std::mktime(std::make_unique<std::tm>(At(year + 1, 1, 1, 0, 0)).get());
        for (; t < end; t += 60) {
            std::tm now{};
            localtime_r(&t, &now);
            now.tm_sec = 30;  // ticks land within the minute
            for (const std::tm& minute : cursor.MinutesToCheck(now)) {
                day31Runs += IsDue(day31, minute);
                leapRuns += IsDue(leapDay, minute);
                neverRuns += IsDue(never, minute);
                if (IsDue(once, minute)) {
                    ++onceRuns;
                    once.workMode = WorkMode::Invalid;
                }
            }
        }
        EXPECT_EQ(day31Runs, 7) << year;  // the seven months with a 31st
        EXPECT_EQ(leapRuns, year == 2024 ? 1 : 0) << year;
        EXPECT_EQ(onceRuns, year == 2024 ? 1 : 0) << year;
        EXPECT_EQ(neverRuns, 0) << year;
    }
}

TEST(Scheduler, EachMinuteIsCheckedOnceAndASuspendIsNotMadeUp) {
    setenv("TZ", "UTC", 1);
    tzset();
    MinuteCursor cursor;
    const auto minutes = [&](std::tm now) {
        std::vector<int> out;
        for (const std::tm& m : cursor.MinutesToCheck(now)) out.push_back(m.tm_hour * 100 + m.tm_min);
        return out;
    };
    EXPECT_THAT(minutes(At(2026, 3, 1, 10, 0, 1)), ElementsAre(1000));
    EXPECT_THAT(minutes(At(2026, 3, 1, 10, 0, 59)), ElementsAre());  // a second tick in the same minute
    EXPECT_THAT(minutes(At(2026, 3, 1, 10, 3, 2)), ElementsAre(1001, 1002, 1003));  // a busy machine catches up
    EXPECT_THAT(minutes(At(2026, 3, 1, 14, 0, 0)), ElementsAre(1400));  // after a suspend: only now
    EXPECT_THAT(minutes(At(2026, 3, 1, 13, 0, 0)), ElementsAre(1300));  // the clock set back
    EXPECT_THAT(minutes(At(2026, 3, 1, 13, 1, 0)), ElementsAre(1301));
}

TEST(Scheduler, SavingNeedsACommandFirstThenATitle) {
    EXPECT_EQ(CheckTimedRun("", ""), "未填写要运行的命令或程序！");
    EXPECT_EQ(CheckTimedRun("", "t"), "未填写要运行的命令或程序！");
    EXPECT_EQ(CheckTimedRun("/bin/true", ""), "未填写标题！");
    EXPECT_EQ(CheckTimedRun(" ", " "), std::nullopt);  // blanks are text
    EXPECT_EQ(TimedRunRow(Record("备份")), "备份(循环)");
    TimedRun odd = Record("");
    odd.workMode = 7;
    EXPECT_EQ(TimedRunRow(odd), "(无效)");
}

namespace {

class TickTest : public CoreFixture {
protected:
    void Start(const TimedRunList& list) {
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_TRUE(TimedRunsFile::Write(list, dir / "timeExecutes.xml").ok);
        ASSERT_TRUE(BoardFile::Write(DefaultBoard(), dir / "shortcuts.xml").ok);  // no first start's word
        autostart.exists = true;
        StartCore();
    }
};

}  // namespace

TEST_F(TickTest, DueRunsStartInListOrderAndARunOnceIsWrittenInvalidAtOnce) {
    Start({Only(Record("/b"), 0, 0, 9, 30), Only(Record("/once", WorkMode::RunOnce), 0, 0, 9, 30), Only(Record("/a"), 0, 0, 9, 30),
           Only(Record("/later"), 0, 0, 9, 31), Record("", WorkMode::RunOnce)});
    clock.now = At(2026, 6, 1, 9, 30, 0);
    core->MinuteTick();
    EXPECT_THAT(opener.opened, ElementsAre("/b", "/once", "/a"));
    EXPECT_EQ(window.state, RecordingWindow::State::Minimised);  // put aside for the launch (1048 checked)
    const TimedRunList saved = SavedTimedRuns();
    EXPECT_EQ(saved[1].workMode, WorkMode::Invalid);  // a restart cannot run it again
    EXPECT_EQ(saved[4].workMode, WorkMode::Invalid);  // due with no command: spent all the same

    core->MinuteTick();  // the same minute again
    clock.now = At(2026, 6, 1, 9, 31, 0);
    core->MinuteTick();
    EXPECT_THAT(opener.opened, ElementsAre("/b", "/once", "/a", "/later"));
}

TEST_F(TickTest, TheListDialogsActionsAreWrittenAndConfirmingCountsTheRuns) {
    Start({});
    core->AddTimedRun(Record("/x"));
    core->AddTimedRun(Record("/y"));
    EXPECT_EQ(SavedTimedRuns().size(), 2u);
    EXPECT_TRUE(core->PauseTimedRun(Record("/x")));
    EXPECT_EQ(SavedTimedRuns()[0].workMode, WorkMode::Invalid);
    TimedRun edited = Record("/z", WorkMode::RunOnce);
    EXPECT_TRUE(core->ReplaceTimedRun(Record("/y"), edited));
    EXPECT_EQ(SavedTimedRuns()[1], edited);
    EXPECT_TRUE(core->DeleteTimedRun(SavedTimedRuns()[0]));
    EXPECT_EQ(SavedTimedRuns().size(), 1u);  // a deleted run does not come back at the next start
    core->ConfirmTimedRuns();
    EXPECT_THAT(messages.told, ElementsAre("计时器已启动，共1个定时运行项目"));
    EXPECT_TRUE(core->DeleteTimedRun(edited));
    core->ConfirmTimedRuns();
    EXPECT_EQ(messages.told.size(), 1u);  // an empty list: no message
}

TEST_F(TickTest, AnActionOnARecordAHandEditRemovedTouchesNoOtherRecord) {
    const TimedRun a = Record("/a"), b = Record("/b"), c = Record("/c");
    Start({a, b, c});
    // The file is cut to C alone while the list still shows A, B and C.
    ASSERT_TRUE(TimedRunsFile::Write({c}, dir / "timeExecutes.xml").ok);
    EXPECT_FALSE(core->DeleteTimedRun(b));
    EXPECT_FALSE(core->PauseTimedRun(a));
    EXPECT_FALSE(core->ReplaceTimedRun(a, Record("/edited")));
    EXPECT_THAT(SavedTimedRuns(), ElementsAre(c));  // C neither deleted, paused nor replaced
    EXPECT_EQ(messages.told.size(), 3u);
    EXPECT_THAT(core->CurrentTimedRuns(), ElementsAre(c));
    EXPECT_TRUE(core->PauseTimedRun(c));   // the record still shown acts on itself, wherever it moved
    EXPECT_EQ(SavedTimedRuns()[0].workMode, WorkMode::Invalid);

    // A record added while the file was edited by hand joins the edit, not the old list.
    ASSERT_TRUE(TimedRunsFile::Write({a, c}, dir / "timeExecutes.xml").ok);
    EXPECT_TRUE(core->AddTimedRun(b));
    EXPECT_THAT(SavedTimedRuns(), ElementsAre(a, c, b));
}

TEST_F(TickTest, ARunDueWhileADialogIsOpenLeavesTheWindowAndTheDialogWhereTheyAre) {
    Start({Only(Record("/due"), 0, 0, 9, 30)});
    clock.now = At(2026, 6, 1, 9, 30, 0);
    core->Modal([&] { core->MinuteTick(); });
    EXPECT_THAT(opener.opened, ElementsAre("/due"));
    EXPECT_EQ(window.state, RecordingWindow::State::Visible);
}

TEST_F(TickTest, ARunDueWhileTheUserTypesInTheWindowLeavesItWithTheKeyboard) {
    Start({Only(Record("/due"), 0, 0, 9, 30), Only(Record("/next"), 0, 0, 9, 31)});
    window.hasKeyboard = true;
    clock.now = At(2026, 6, 1, 9, 30, 0);
    core->MinuteTick();
    EXPECT_THAT(opener.opened, ElementsAre("/due"));
    EXPECT_EQ(window.state, RecordingWindow::State::Visible);
    window.hasKeyboard = false;  // the window shown but another program has the keyboard: put aside as before
    clock.now = At(2026, 6, 1, 9, 31, 0);
    core->MinuteTick();
    EXPECT_EQ(window.state, RecordingWindow::State::Minimised);
}

// The editor was opened on a run-once record that then fired: the scheduler's
// own change is no other program's edit, so the user's edit is kept and the
// record stays spent unless the user changed its mode.
TEST_F(TickTest, AnEditOfARunOnceRecordThatFiredMeanwhileIsKept) {
    const TimedRun once = Only(Record("/once", WorkMode::RunOnce), 0, 0, 9, 30);
    const TimedRun other = Only(Record("/other", WorkMode::RunOnce), 0, 0, 9, 30);
    Start({once, other});
    clock.now = At(2026, 6, 1, 9, 30, 0);
    core->MinuteTick();
    ASSERT_EQ(SavedTimedRuns()[0].workMode, WorkMode::Invalid);

    TimedRun edited = once;
    edited.title = "renamed";
    EXPECT_TRUE(core->ReplaceTimedRun(once, edited));
    EXPECT_EQ(SavedTimedRuns()[0].title, "renamed");
    EXPECT_EQ(SavedTimedRuns()[0].workMode, WorkMode::Invalid);  // spent: it must not run again
    TimedRun again = other;
    again.workMode = WorkMode::Loop;  // the user chose another mode: that mode stands
    EXPECT_TRUE(core->ReplaceTimedRun(other, again));
    EXPECT_EQ(SavedTimedRuns()[1].workMode, WorkMode::Loop);
    EXPECT_TRUE(messages.told.empty()) << messages.told.front();
}
