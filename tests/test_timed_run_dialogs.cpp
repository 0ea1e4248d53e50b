// The timed-run dialogs through Qt Test: a new record, editing, the group
// buttons, the two error messages, and the list's buttons over the core.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "CoreTestSupport.h"
#include "GuiTestSupport.h"
#include "app/Launcher.h"
#include "ui/dialogs/TimedRunDialogs.h"

using namespace varnholm;
using namespace varnholm::testing;

TEST(TimedRunEditDialog, ANewRecordLoopsWithEveryBoxClearAndSavesOnlyWithCommandAndTitle) {
    ScriptedMessages messages;
    QWidget owner;
    // A null record asks for a new one. The refusals land in messages.failed, where they are
    // compared further down.
    TimedRunEditDialog dialog(nullptr, messages, &owner);
    // Mode button n stands for work mode n: 0 loops, 1 runs once, 2 is invalid.
    EXPECT_TRUE(dialog.modeButton(0)->isChecked());
    // Groups are numbered months, days, hours, minutes, here and in groupButton.
    const int counts[] = {12, 31, 24, 60};
    for (int group = 0; group < 4; ++group) {
        ASSERT_EQ(dialog.boxes(group).size(), static_cast<std::size_t>(counts[group]));
        for (QCheckBox* box : dialog.boxes(group)) EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(dialog.boxes(0).front()->text(), "1");   // months and days count from 1
    EXPECT_EQ(dialog.boxes(1).back()->text(), "31");
    EXPECT_EQ(dialog.boxes(2).front()->text(), "0");   // hours and minutes from 0
    EXPECT_EQ(dialog.boxes(3).back()->text(), "59");

    // Each Save stops at the first missing text, command before title. The first try therefore
    // reports only the command and the second, with the command filled in, only the title, which
    // makes two messages in all.
    dialog.Save();
    dialog.commandEdit()->setText("/bin/true");
    dialog.Save();
    EXPECT_EQ(messages.failed, (std::vector<std::string>{"未填写要运行的命令或程序！", "未填写标题！"}));
    EXPECT_EQ(dialog.result(), 0);  // still open
    dialog.titleEdit()->setText("备份");
    // Takes the place of the file chooser, so it has to be set before the browse button is
    // clicked.
    dialog.pickFile = [] { return QString("/usr/bin/backup"); };
    dialog.findChild<QPushButton*>("browseFile")->click();
    EXPECT_EQ(dialog.titleEdit()->text(), "备份");  // browsing keeps the title
    // A box's position is its index in the mask, here minute 5.
    dialog.boxes(3)[5]->setChecked(true);
    dialog.Save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The picked path has replaced the /bin/true typed before.
    EXPECT_EQ(dialog.record().commandOrApplication, "/usr/bin/backup");
    EXPECT_EQ(dialog.record().workMinute[5], 1);
    EXPECT_EQ(dialog.record().workMode, WorkMode::Loop);
}

TEST(TimedRunEditDialog, EditingKeepsAnUntouchedModeAndGroupButtonsActOnTheirOwnGroup) {
    ScriptedMessages messages;
    QWidget owner;
    // Mode 7 has no radio button, so none is checked when the dialog opens, and Save must hand the
    // 7 back instead of falling to 0.
    for (const int mode : {WorkMode::RunOnce, 7}) {
        TimedRun run;
        run.workMode = mode;
        run.commandOrApplication = "/x";
        run.title = "x";
        run.workDay[30] = 1;
        TimedRunEditDialog dialog(&run, messages, &owner);
        EXPECT_EQ(dialog.modeButton(1)->isChecked(), mode == WorkMode::RunOnce);
        EXPECT_FALSE(dialog.modeButton(0)->isChecked());
        EXPECT_TRUE(dialog.boxes(1)[30]->isChecked());
        // The second argument picks the action: 0 sets all, 1 inverts, 2 clears.
        dialog.groupButton(2, 0)->click();  // hours: all
        // Only index 30 was set, so inverting leaves indexes 0 to 29 set and 30 clear.
        dialog.groupButton(1, 1)->click();  // days: invert
        // The months start clear; filling them first gives the clear button something to undo.
        dialog.groupButton(0, 0)->click();  // months: all
        dialog.groupButton(0, 2)->click();  // months: clear
        dialog.Save();
        const TimedRun& saved = dialog.record();
        EXPECT_EQ(saved.workMode, mode);  // no radio button clicked
        for (int h = 0; h < 24; ++h) EXPECT_EQ(saved.workHour[h], 1);
        for (int d = 0; d < 31; ++d) EXPECT_EQ(saved.workDay[d], d == 30 ? 0 : 1);
        for (int m = 0; m < 12; ++m) EXPECT_EQ(saved.workMonth[m], 0);
        for (int m = 0; m < 60; ++m) EXPECT_EQ(saved.workMinute[m], 0);  // untouched
    }
    TimedRun run;
    run.commandOrApplication = "/x";
    run.title = "x";
    TimedRunEditDialog dialog(&run, messages, &owner);
    // The record opened with the default mode, so the saved one can only come from this click.
    dialog.modeButton(2)->click();
    dialog.Save();
    EXPECT_EQ(dialog.record().workMode, WorkMode::Invalid);
}

TEST(TimedRunListDialog, RowsFollowTheCoresListThroughNewEditPauseAndDelete) {
    TempDir dir;
    RecordingPorts ports;
    ports.autostart.exists = true;
    Launcher core(ports.Ports(), "/bin/true", dir.path().string());
    core.ShowIn(ports.window, ports.view);
    core.Start();

    QWidget owner;
    TimedRunListDialog dialog(core, ports.messages, &owner);
    // Captured by reference below: each assignment to answer decides what the next new or edit
    // click gets back, and an empty one stands for a cancelled dialog.
    std::optional<TimedRun> answer;
    dialog.editRecord = [&](const TimedRun*) { return answer; };
    EXPECT_FALSE(dialog.button("editButton")->isEnabled());
    TimedRun made;
    made.commandOrApplication = "/made";
    made.title = "备份";
    answer = made;
    dialog.button("newButton")->click();
    ASSERT_EQ(dialog.list()->count(), 1);
    // A row shows the title with the mode in brackets.
    EXPECT_EQ(dialog.list()->item(0)->text(), "备份(循环)");
    dialog.list()->setCurrentRow(0);
    EXPECT_TRUE(dialog.button("editButton")->isEnabled());
    // Pausing keeps the record and sets its mode to invalid. The row has to be selected again
    // before each later action on it.
    dialog.button("pauseButton")->click();
    EXPECT_EQ(dialog.list()->item(0)->text(), "备份(无效)");
    dialog.button("deleteButton")->click();  // nothing selected since the last action: nothing happens
    EXPECT_EQ(dialog.list()->count(), 1);
    // Delete stays enabled without a selection, unlike the edit button at the start, and a click
    // then has no effect.
    EXPECT_TRUE(dialog.button("deleteButton")->isEnabled());
    answer.reset();
    dialog.list()->setCurrentRow(0);
    dialog.button("editButton")->click();  // cancelled edit: nothing changes
    EXPECT_EQ(dialog.list()->item(0)->text(), "备份(无效)");
    dialog.list()->setCurrentRow(0);
    dialog.button("deleteButton")->click();
    EXPECT_EQ(dialog.list()->count(), 0);
    // The rows and the core's own list are checked separately, since an emptied view alone would
    // not prove that the record is gone.
    EXPECT_TRUE(core.timeExecutes().empty());
}

TEST(TimedRunListDialog, RowsShortenedByAHandEditActOnTheRecordShownOrOnNothing) {
    TempDir dir;
    RecordingPorts ports;
    ports.autostart.exists = true;
    const auto record = [](const char* title) {
        TimedRun run;
        run.commandOrApplication = std::string("/") + title;
        run.title = title;
        return run;
    };
    // Written before the launcher starts, so that it begins with these three records.
    ASSERT_TRUE(TimedRunsFile::Write({record("A"), record("B"), record("C")}, dir / "timeExecutes.xml").ok);
    Launcher core(ports.Ports(), "/bin/true", dir.path().string());
    core.ShowIn(ports.window, ports.view);
    core.Start();
    QWidget owner;
    TimedRunListDialog dialog(core, ports.messages, &owner);
    ASSERT_EQ(dialog.list()->count(), 3);
    // Changes the file behind the launcher's back: the dialog still shows three rows while the
    // file holds one record.
    ASSERT_TRUE(TimedRunsFile::Write({record("C")}, dir / "timeExecutes.xml").ok);

    // The editor still open on C when the file changed: its answer replaces C, wherever C now stands.
    std::optional<TimedRun> answer = record("C2");
    // Only tested against null afterwards and never followed, because the record it pointed to may
    // have been replaced by then.
    const TimedRun* edited = nullptr;
    dialog.editRecord = [&](const TimedRun* editing) {
        edited = editing;
        return answer;
    };
    // Row 2 shows C, which now stands at index 0 of the file. Going by the row number would miss
    // it, so the record itself has to be found again.
    dialog.list()->setCurrentRow(2);
    dialog.button("editButton")->click();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(core.timeExecutes().size(), 1u);
    EXPECT_EQ(core.timeExecutes()[0].title, "C2");
    ASSERT_EQ(dialog.list()->count(), 1);  // the list shows the file as it is now
    EXPECT_EQ(dialog.list()->item(0)->text(), "C2(循环)");

    // Rows of a list that has not seen the edit yet: B is gone, and deleting it deletes nothing else.
    ASSERT_TRUE(TimedRunsFile::Write({record("A"), record("B"), record("C")}, dir / "timeExecutes.xml").ok);
    // Rereads the file, so the rows match it again before the next change.
    dialog.Refresh();
    ASSERT_EQ(dialog.list()->count(), 3);
    dialog.list()->setCurrentRow(1);
    // Must come after the row is selected and with no refresh in between: row 1 still shows B,
    // while index 1 of the file is now C. A delete by position would remove C.
    ASSERT_TRUE(TimedRunsFile::Write({record("A"), record("C")}, dir / "timeExecutes.xml").ok);
    dialog.button("deleteButton")->click();
    ASSERT_EQ(core.timeExecutes().size(), 2u);
    EXPECT_EQ(core.timeExecutes()[1].title, "C");
    // The user is told which record was gone, and the rows have been read again, leaving two.
    EXPECT_EQ(ports.messages.told.back(), "定时运行项目“B”已被其他程序修改或删除，列表已重新读取，请再做一次。");
    EXPECT_EQ(dialog.list()->count(), 2);

    // A refresh keeps the selected record selected where it moved to.
    dialog.list()->setCurrentRow(1);
    // C was selected at row 1 and moves to row 0. The selection must follow the record, otherwise
    // the pause below would hit A.
    ASSERT_TRUE(TimedRunsFile::Write({record("C"), record("A")}, dir / "timeExecutes.xml").ok);
    dialog.Refresh();
    EXPECT_EQ(dialog.list()->currentRow(), 0);
    dialog.button("pauseButton")->click();
    EXPECT_EQ(core.timeExecutes()[0].workMode, WorkMode::Invalid);
    EXPECT_EQ(core.timeExecutes()[1].workMode, WorkMode::Loop);
}
