// The application core through the shared recording ports: start-up, keys,
// hotkeys, dragging, closing, the check boxes and saving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "CoreTestSupport.h"
#include "app/Launcher.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using State = RecordingWindow::State;

namespace {

constexpr std::uint16_t kCtrlAlt = kModCtrl | kModAlt;

class LauncherTest : public CoreFixture {
protected:
    std::string executable = "/bin/true";  // any file that exists
    bool started = false;

    void SetUp() override {
        autostart.exists = true;
        window.taskbarChecked = false;
    }
    void Start(const std::string& dataFolder = {}) { started = StartCore(executable, dataFolder); }
};

}  // namespace

TEST_F(LauncherTest, StartReadsTheBoardRegistersItsHotkeysAndShowsIt) {
    Board b = DefaultBoard();
    b.functionRow[0] = {"/f1", "FILE", "f1", {'A', 6}, 1000};
    b.GridCell(1, 2) = {"/e", "FILE", "e", {0, 0}, 0};
    b.GridCell(2, 0) = {"/page2", "FILE", "p2", {'B', 6}, 2100};
    b.pageTitles[3] = "工作";
    b.callUpHotkey = {0x41, 0x03};
    b.options.minimizeInTaskbar = false;
    b.options.keepCentred = true;
    WriteBoard(b);
    Start();

    EXPECT_EQ(oldEntries.removals, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "icons"));
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 1000);
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'B'), 2100);  // cells of every page
    EXPECT_EQ(hotkeys.IdFor(kModCtrl | kModShift, 'A'), kCallUpHotkeyId);
    EXPECT_EQ(window.caption, Caption("界面呼出热键: SHIFT+CTRL+A"));
    EXPECT_EQ(view.tabs[3], "4-工作");
    EXPECT_THAT(view.drawn, ElementsAre(ButtonRef{kFunctionRowGroup, 0}, ButtonRef{kGridGroup, 2}));
    EXPECT_EQ(view.checkMarks, (std::array<bool, 4>{false, true, true, false}));
    EXPECT_TRUE(view.centredEnabled);
    EXPECT_TRUE(messages.told.empty());
    EXPECT_TRUE(messages.failed.empty());
}

TEST_F(LauncherTest, TheBoardIsReadAndDrawnFirstAndTheRestOfTheStartRegistersCellHotkeysInTheFilesOrder) {
    Board b = DefaultBoard();
    b.functionRow[0] = {"/f1", "FILE", "f1", {'A', 6}, 1000};
    b.GridCell(2, 0) = {"/p2", "FILE", "p2", {'B', 6}, 1000};  // the same id again: the first record wins
    b.pageTitles[3] = "工作";
    b.options.keepCentred = true;
    WriteBoard(b);
    TimedRunList runs(1);
    runs[0].commandOrApplication = "/bin/true";
    ASSERT_TRUE(TimedRunsFile::Write(runs, dir / "timeExecutes.xml").ok);
    autostart.exists = false;
    messages.answers = {false};
    core = Core(Ports(), executable, dir.path().string());

    core->ReadBoard();  // before the window's controls exist: nothing is drawn
    EXPECT_TRUE(view.drawn.empty());
    EXPECT_NE(view.tabs[3], "4-工作");
    EXPECT_FALSE(view.checkMarks[2]);
    EXPECT_NE(window.caption, "");
    core->DrawBoard();
    EXPECT_THAT(view.drawn, ElementsAre(ButtonRef{kFunctionRowGroup, 0}));
    EXPECT_EQ(view.tabs[3], "4-工作");
    EXPECT_TRUE(view.checkMarks[2]);
    EXPECT_EQ(hotkeys.held.count(kCallUpHotkeyId), 1u);  // the call-up hotkey works at once
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 0);
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(core->timeExecutes().empty());
    EXPECT_EQ(oldEntries.removals, 0);

    EXPECT_TRUE(core->CompleteStart());
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 1000);
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'B'), 0);
    EXPECT_THAT(messages.told, ElementsAre(HasSubstr("注册失败")));
    EXPECT_THAT(messages.asked, ElementsAre("是否开机启动？之后亦可在设置中更改。"));
    EXPECT_EQ(core->timeExecutes().size(), 1u);
    EXPECT_EQ(oldEntries.removals, 1);
}

TEST_F(LauncherTest, AnEditBeforeTheStartCompletesLeavesOnlyTheEditedBoardsHotkeys) {
    Board b = DefaultBoard();
    b.functionRow[0] = {"/f1", "FILE", "f1", {'A', 6}, 1000};
    WriteBoard(b);
    core = Core(Ports(), executable, dir.path().string());
    core->ReadBoard();
    core->DrawBoard();
    b.functionRow[0] = {"/f1", "FILE", "f1", {'C', 6}, 1000};
    WriteBoard(b);
    core->FilesChanged();
    EXPECT_TRUE(core->CompleteStart());
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'C'), 1000);
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 0);
    EXPECT_TRUE(messages.told.empty());
}

TEST_F(LauncherTest, DragModeSavedOnTakesFullEffectAtStartAndItsClicksAreNeverSaved) {
    Board b = DefaultBoard();
    b.options.dragDropMode = true;
    b.options.keepCentred = true;
    WriteBoard(b);
    Start();
    EXPECT_TRUE(view.checkMarks[0]);
    // Drag mode unticks and disables the centred box, but the keepCentred option itself stays
    // true; that is where the tick comes back from once drag mode is off.
    EXPECT_FALSE(view.CentredChecked());
    EXPECT_FALSE(view.centredEnabled);
    core->Deactivated();
    EXPECT_EQ(window.state, State::Visible);  // drag mode keeps the window up for drops from elsewhere

    core->DragModeClicked(false);
    EXPECT_TRUE(view.CentredChecked());  // back from the option
    EXPECT_TRUE(view.centredEnabled);
    core->Deactivated();
    EXPECT_EQ(window.state, State::Hidden);
    // The click changed drag mode only for this run. The file still says on, so the next start
    // begins in drag mode again.
    EXPECT_TRUE(Saved().options.dragDropMode);
}

TEST_F(LauncherTest, TheOptionBoxesChangeAndSaveTheirOptions) {
    Start();
    // Ticking the box centres the window at once, so the count becomes 1; unticking it saves the
    // option but leaves the window where it is, so the count stays 1.
    core->CentredClicked(true);
    EXPECT_EQ(window.centred, 1);
    EXPECT_TRUE(Saved().options.keepCentred);
    core->CentredClicked(false);
    EXPECT_FALSE(Saved().options.keepCentred);
    EXPECT_EQ(window.centred, 1);
    core->TaskbarClicked(false);
    EXPECT_FALSE(Saved().options.minimizeInTaskbar);

    // The saved option is off at this point, so the centring on WindowMoved follows the box in the
    // view and not the option.
    view.SetCentredBox(true, true);
    core->WindowMoved();
    EXPECT_EQ(window.centred, 2);
}

TEST_F(LauncherTest, AHotkeyTogglesTheWindowOrOpensTheFirstCellWithItsId) {
    Board b = DefaultBoard();
    b.GridCell(3, 5) = {"page3", "FILE", "", {65, 2}, 2205};
    b.GridCell(1, 9) = {"page1", "FILE", "", {65, 2}, 2205};  // a copy: same id, earlier in the order
    b.GridCell(2, 0) = {"later", "FILE", "", {66, 2}, 1002};
    // a record whose path was emptied by hand, ahead of "later" in the search order
    std::string document = BoardFile::Document(b);
    document.insert(document.find("<shortcuts>"),
                    "<shortcuts><type>1</type><index>2</index><path/><path>FILE</path><text/><modifier>2</modifier>"
                    "<virtualKeyCode>67</virtualKeyCode><hotkeyId>1002</hotkeyId></shortcuts>");
    WriteText(dir / "shortcuts.xml", document);
    Start();

    core->HotkeyPressed(2205);
    EXPECT_THAT(opener.opened, ElementsAre("page1"));
    EXPECT_EQ(window.state, State::Hidden);
    core->HotkeyPressed(kCallUpHotkeyId);
    EXPECT_EQ(window.state, State::Visible);
    core->HotkeyPressed(1002);  // the record emptied by hand holds nothing: the cell behind it opens
    core->HotkeyPressed(1999);
    EXPECT_THAT(opener.opened, ElementsAre("page1", "later"));
    EXPECT_EQ(window.state, State::Hidden);
}

TEST_F(LauncherTest, KeysShowPagesOpenCellsAndPutTheWindowAway) {
    Board b = DefaultBoard();
    b.GridCell(2, 0) = {"page2/q", "FILE", "q", {0, 0}, 0};
    b.functionRow[11] = {"f12", "FILE", "f12", {0, 0}, 0};
    WriteBoard(b);
    Start();

    view.drawn.clear();
    EXPECT_EQ(core->Key('2', false, KeyFocus::Window, false, false), KeyOutcome::Handled);
    EXPECT_EQ(view.selectedTab, 2);
    // Changing the page draws every slot, empty ones too, since the cells of the page shown before
    // must be wiped. At start only occupied cells are drawn.
    EXPECT_EQ(view.drawn.size(), static_cast<std::size_t>(kSlotsPerPage));
    view.drawn.clear();
    core->Key('2', false, KeyFocus::Window, false, false);  // the page shown again is drawn again
    EXPECT_EQ(view.drawn.size(), static_cast<std::size_t>(kSlotsPerPage));

    core->Key('Q', false, KeyFocus::Window, false, false);
    // The last argument marks auto-repeat. Without that check, holding Q down would start the
    // program again and again.
    core->Key('Q', false, KeyFocus::Window, false, true);  // auto-repeat of a held key opens nothing more
    // 0x7B is F12: 0x7B - 0x70 = 11, the last button of the function row.
    core->Key(0x7B, false, KeyFocus::Window, false, false);
    EXPECT_THAT(opener.opened, ElementsAre("page2/q", "f12"));

    // Opening a cell has hidden the window, so it is shown again; otherwise the Hidden state after
    // Esc would prove nothing.
    window.ShowNormal();
    EXPECT_EQ(core->Key(0x1B, false, KeyFocus::Window, false, false), KeyOutcome::Handled);
    EXPECT_EQ(window.state, State::Hidden);
    EXPECT_EQ(core->Key(0x09, false, KeyFocus::Window, false, false), KeyOutcome::FocusSearch);
    // With the focus in the search box a letter goes through to the box, while Enter and Tab come
    // back as outcomes of their own for the caller to act on.
    EXPECT_EQ(core->Key('Q', false, KeyFocus::SearchBox, false, false), KeyOutcome::PassOn);
    EXPECT_EQ(core->Key(0x0D, false, KeyFocus::SearchBox, false, false), KeyOutcome::LeaveSearch);
    EXPECT_EQ(core->Key(0x09, false, KeyFocus::SearchBox, false, false), KeyOutcome::TabOutOfSearch);
    EXPECT_EQ(window.quits, 0);

    // Esc in the search box puts the window away as everywhere else: a resident launcher never ends by it
    window.ShowNormal();
    EXPECT_EQ(core->Key(0x1B, false, KeyFocus::SearchBox, false, false), KeyOutcome::Handled);
    EXPECT_EQ(window.state, State::Hidden);
    EXPECT_EQ(window.quits, 0);
}

TEST_F(LauncherTest, CloseHidesWhileCloseMinimisingIsOnAndExitSavesAndEnds) {
    Start();
    // False tells the caller not to close: the launcher has hidden the window instead and goes on
    // running.
    EXPECT_FALSE(core->CloseRequested());
    EXPECT_EQ(window.state, State::Hidden);
    // Removing the file first means that its presence afterwards can only come from the save in
    // ExitCommand.
    std::filesystem::remove(dir / "shortcuts.xml");
    core->ExitCommand();
    EXPECT_TRUE(std::filesystem::exists(dir / "shortcuts.xml"));
    EXPECT_EQ(window.quits, 1);
    // After ExitCommand the same call returns true, although close-minimising is still on.
    // Otherwise the close that belongs to quitting would be turned into hiding again.
    EXPECT_TRUE(core->CloseRequested());
}

TEST_F(LauncherTest, CloseEndsTheProgramWhenCloseMinimisingIsOff) {
    Board b = DefaultBoard();
    b.options.closeMinimizing = false;
    WriteBoard(b);
    Start();
    // True lets the close go ahead, and the launcher leaves the window's state alone.
    EXPECT_TRUE(core->CloseRequested());
    EXPECT_EQ(window.state, State::Visible);
}

TEST_F(LauncherTest, DraggingMovesTheCellAsksBeforeOverwritingAndSaves) {
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"a", "FILE", "a", {'A', 6}, 2000};
    b.GridCell(1, 1) = {"b", "FILE", "b", {'B', 6}, 2001};
    WriteBoard(b);
    Start();

    // The first round answers the overwrite question with no. The drag is over after that too, so
    // the second round needs a new press.
    core->PressOn(ButtonRef{kGridGroup, 0});
    messages.answers = {false};
    core->DropOn({kGridGroup, 1});
    EXPECT_THAT(messages.asked, ElementsAre("是否覆盖？"));
    EXPECT_EQ(Saved().GridCell(1, 1).path, "b");

    core->PressOn(ButtonRef{kGridGroup, 0});
    messages.answers = {true};
    // Cleared so that the list holds just the redraw of this drop: the emptied source and the
    // filled target, not the whole page.
    view.drawn.clear();
    core->DropOn({kGridGroup, 1});
    EXPECT_EQ(Saved().GridCell(1, 1).path, "a");
    EXPECT_FALSE(Saved().GridCell(1, 0).InUse());
    EXPECT_THAT(view.drawn, ElementsAre(ButtonRef{kGridGroup, 0}, ButtonRef{kGridGroup, 1}));
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 2000);  // the moved cell's own id goes on opening it
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'B'), 0);     // the replaced cell's combination is free
    // Pressing the hotkey after the move finds the cell by its id 2000 in its new place, which
    // shows that the id stored in the cell and the one registered still agree.
    core->HotkeyPressed(2000);
    EXPECT_THAT(opener.opened, ElementsAre("a"));

    // pressed on page 1, released on the same button after switching to page 3: nothing moves
    core->PressOn(ButtonRef{kGridGroup, 1});
    // A digit key changes the page even while a drag is under way.
    core->Key('3', false, KeyFocus::Window, false, false);
    core->DropOn({kGridGroup, 1});
    EXPECT_EQ(Saved().GridCell(1, 1).path, "a");
    EXPECT_FALSE(Saved().GridCell(3, 1).InUse());
    // The source cell was not put up for overwriting either: no question came beyond the two that
    // had answers waiting.
    EXPECT_EQ(messages.unexpectedQuestions, 0);
}

TEST_F(LauncherTest, AFailedSaveIsToldAndTheBoardKeepsItsState) {
    // A plain file stands where the data folder should be, so nothing can be written below it.
    // This fails for any user, whereas a permission bit would not stop root.
    WriteText(dir / "not-a-folder", "x");
    Start(dir / "not-a-folder");
    // Start already ran into the same folder, so its failures are cleared to leave only the one
    // from the click.
    messages.failed.clear();
    core->TaskbarClicked(false);
    ASSERT_EQ(messages.failed.size(), 1u);
    // rfind with position 0 is a test for the prefix. The text after the line break is the
    // system's reason and varies.
    EXPECT_EQ(messages.failed[0].rfind("保存失败！\n", 0), 0u) << messages.failed[0];
    // The failed save does not roll back the change: the option stays off in memory.
    EXPECT_FALSE(board().options.minimizeInTaskbar);
}

TEST_F(LauncherTest, AutostartIsAskedOnceAndANoIsKept) {
    autostart.exists = false;
    messages.answers = {false};
    Start();
    EXPECT_THAT(messages.asked, ElementsAre("是否开机启动？之后亦可在设置中更改。"));
    EXPECT_EQ(board().options.autoStart, 0);

    autostart.createResult = IoResult::Fail("read-only");
    messages.answers = {true};
    // The no was kept in this file. With the file gone the second start asks again, which leads to
    // the failing creation.
    std::filesystem::remove(dir / "shortcuts.xml");
    Start();
    EXPECT_THAT(messages.failed, ElementsAre("无法创建开机启动项。\nread-only"));
    // An autostart entry that cannot be created is reported, but the launcher still starts.
    EXPECT_TRUE(started);
}

TEST_F(LauncherTest, YesToAutostartWithTheProgramFileGoneEndsTheProgramWithTheMessage) {
    WriteBoard(DefaultBoard());
    autostart.exists = false;
    for (const std::string& gone : {std::string(), std::string("/opt/varnholm/varnholm (deleted)")}) {
        executable = gone;
        messages.answers = {true};
        messages.told.clear();
        Start();
        EXPECT_FALSE(started);
        EXPECT_THAT(messages.told, ElementsAre("没找到执行程序，开机启动创建失败"));
        EXPECT_FALSE(autostart.exists);
    }
}

namespace {

// Sees whether auto-hide was suppressed while each box was up.
class WatchingMessages : public MessagePort {
public:
    // Set after the launcher is built, because the launcher takes this object as one of its ports
    // first. It must be set before Start, since Note dereferences it at the first box.
    const Launcher* core = nullptr;
    std::vector<bool> suppressed;
    void Tell(const std::string&) override { Note(); }
    void Notify(const std::string&, const std::string&) override { Note(); }
    void Fail(const std::string&) override { Note(); }
    bool Ask(const std::string&, const std::string&) override {
        Note();
        return true;
    }

private:
    // Samples the flag at the moment the box is up. A look after the call would find the
    // suppression already lifted.
    void Note() { suppressed.push_back(core->run().suppressAutoHide); }
};

}  // namespace

TEST_F(LauncherTest, EveryMessageBoxSuppressesAutoHideWhileItIsOpen) {
    WatchingMessages watching;
    WriteBoard(DefaultBoard());
    autostart.exists = false;
    WriteText(dir / "timeExecutes.xml", "<broken");
    core = Core(LauncherPorts{watching, opener, hotkeys, autostart, oldEntries, clock, downloads, disk},
                                      "/bin/true", dir.path().string());
    watching.core = core.get();
    core->Start();
    core->SaveCommand();
    EXPECT_EQ(watching.suppressed, (std::vector<bool>{true, true, true}));  // question, unreadable file, saved
    EXPECT_FALSE(core->run().suppressAutoHide);
}

TEST_F(LauncherTest, AHandEditWhileRunningIsReadAgainAndItsHotkeysTakeOver) {
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/old", "FILE", "old", {'A', 6}, 2000};
    WriteBoard(b);
    Start();
    ASSERT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 2000);

    b.GridCell(1, 0) = {"/new", "FILE", "new", {'B', 6}, 2000};
    b.GridCell(4, 3) = {"/page4", "FILE", "p4", {'C', 6}, 2303};
    b.pageTitles[3] = "新页";
    b.callUpHotkey = {0x41, 0x03};
    WriteText(dir / "shortcuts.xml", BoardFile::Document(b));  // as an editor writes: in place
    view.drawn.clear();
    core->FilesChanged();

    EXPECT_EQ(board().GridCell(1, 0).path, "/new");
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 0);  // the old combination is free
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'B'), 2000);
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'C'), 2303);
    EXPECT_EQ(hotkeys.IdFor(kModCtrl | kModShift, 'A'), kCallUpHotkeyId);
    EXPECT_EQ(window.caption, Caption("界面呼出热键: SHIFT+CTRL+A"));
    EXPECT_EQ(view.tabs[3], "4-新页");
    EXPECT_EQ(view.drawn.size(), static_cast<std::size_t>(kFunctionKeyCount + kSlotsPerPage));
    EXPECT_TRUE(messages.told.empty());

    // our own save changes nothing for the watcher
    core->TaskbarClicked(false);
    view.drawn.clear();
    core->FilesChanged();
    EXPECT_TRUE(view.drawn.empty());
}

TEST_F(LauncherTest, ACommandAfterAHandEditKeepsTheEditAndAddsItsOwnChange) {
    Start();
    Board edited = DefaultBoard();
    edited.GridCell(2, 5) = {"/by-hand", "FILE", "手改", {0, 0}, 0};
    WriteText(dir / "shortcuts.xml", BoardFile::Document(edited));  // the watcher has not run yet
    core->TaskbarClicked(false);
    const Board saved = Saved();
    EXPECT_EQ(saved.GridCell(2, 5).path, "/by-hand");
    EXPECT_FALSE(saved.options.minimizeInTaskbar);
}

TEST_F(LauncherTest, ASaveNeverOverwritesAFileChangedSinceItWasRead) {
    WriteBoard(DefaultBoard());
    Start();
    Board edited = DefaultBoard();
    edited.GridCell(1, 1) = {"/theirs", "FILE", "theirs", {0, 0}, 0};
    const std::string theirs = BoardFile::Document(edited);
    WriteText(dir / "shortcuts.xml", theirs);
    EXPECT_FALSE(core->Save());
    EXPECT_EQ(ReadText(dir / "shortcuts.xml"), theirs);
    EXPECT_EQ(board().GridCell(1, 1).path, "/theirs");
    ASSERT_EQ(messages.told.size(), 1u);
    EXPECT_TRUE(core->Save());  // read now: the next save goes ahead
}

TEST_F(LauncherTest, AnEditThatCannotBeReadWaitsForTheEditorThenForTheUser) {
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"kept", "FILE", "kept", {0, 0}, 0};
    WriteBoard(b);
    Start();
    const auto keptAside = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".unreadable-") != std::string::npos) return true;
        return false;
    };
    Board edit = b;
    edit.GridCell(1, 1) = {"added", "FILE", "added", {0, 0}, 0};
    const std::string whole = BoardFile::Document(edit);

    // An editor that pauses half-way: nothing is said, moved or written; the file is looked at again soon.
    WriteText(dir / "shortcuts.xml", whole.substr(0, whole.size() / 2));
    core->FilesChanged();
    core->SetPageTitle(2, "mine");  // a command meanwhile: not saved over the half-written file
    EXPECT_EQ(ReadText(dir / "shortcuts.xml"), whole.substr(0, whole.size() / 2));
    EXPECT_GE(later.rechecksAsked, 1);
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(messages.failed.empty());
    EXPECT_FALSE(keptAside());
    // ... and finishes: its edit is read, whole.
    WriteText(dir / "shortcuts.xml", whole);
    core->RecheckFiles();
    EXPECT_EQ(board().GridCell(1, 1).path, "added");
    EXPECT_TRUE(messages.asked.empty());

    // A file that stays broken: after the settle time the user is asked; "no" keeps it untouched.
    WriteText(dir / "shortcuts.xml", "<NewDataSet><shortcuts>");
    core->FilesChanged();
    messages.answers = {false};
    core->RecheckFiles();
    ASSERT_EQ(messages.asked.size(), 1u);
    core->RecheckFiles();   // asked once, not at every look
    core->SetPageTitle(3, "also mine");
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(ReadText(dir / "shortcuts.xml"), "<NewDataSet><shortcuts>");
    EXPECT_FALSE(keptAside());
    // Mended by hand: read again.
    WriteText(dir / "shortcuts.xml", whole);
    core->FilesChanged();
    EXPECT_EQ(board().GridCell(1, 1).path, "added");

    // Broken again, and this time the user lets the launcher write its board: the file is kept aside first.
    WriteText(dir / "shortcuts.xml", "<broken");
    core->FilesChanged();
    messages.answers = {true};
    core->RecheckFiles();
    EXPECT_TRUE(keptAside());
    EXPECT_EQ(Saved().GridCell(1, 1).path, "added");
}

TEST_F(LauncherTest, TimedRunsEditedByHandAreReadAgain) {
    Start();
    EXPECT_TRUE(core->timeExecutes().empty());
    TimedRunList list(1);
    list[0].commandOrApplication = "/bin/true";
    ASSERT_TRUE(TimedRunsFile::Write(list, dir / "timeExecutes.xml").ok);
    core->FilesChanged();
    ASSERT_EQ(core->timeExecutes().size(), 1u);
    EXPECT_EQ(core->timeExecutes()[0].commandOrApplication, "/bin/true");
}

TEST_F(LauncherTest, AnEditorSavingWhileTheLauncherSavesLosesNothing) {
    Start();
    std::mt19937 random(7);
    int lost = 0;
    for (int round = 0; round < 40; ++round) {
        Board edit = core->board();
        edit.pageTitles[1] = "edit-" + std::to_string(round);
        const std::string document = BoardFile::Document(edit);
        const int delayUs = static_cast<int>(random() % 20000);
        std::thread editor([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            WriteText(dir / "editor.tmp", document);
            std::filesystem::rename(dir / "editor.tmp", dir / "shortcuts.xml");  // as editors save
        });
        core->SetPageTitle(1, "core-" + std::to_string(round));
        editor.join();
        core->FilesChanged();
        if (Saved().pageTitles[1] != edit.pageTitles[1]) ++lost;
    }
    EXPECT_EQ(lost, 0);
}

// `varnholm --open CELL`: by place or hotkey id, read from the file as it is
// now; an empty or unknown cell opens nothing and says why.
TEST_F(LauncherTest, ANamedCellOpensAsItsHotkeyWouldOrSaysWhyNot) {
    for (const char* name : {"f5", "q3", "slash10", "q3-edited"}) WriteText(dir / name, "");
    Board b = DefaultBoard();
    b.functionRow[4] = {dir / "f5", "FILE", "f5", {0, 0}, 0};
    b.GridCell(3, 0) = {dir / "q3", "FILE", "q3", {'Q', 6}, 2040};
    b.GridCell(10, 33) = {dir / "slash10", "FILE", "s", {0, 0}, 0};
    WriteBoard(b);
    Start();
    // An empty result means the cell was opened; otherwise the text is the reason. F5 names the
    // function row by key, index 4.
    EXPECT_EQ(core->OpenNamedCell("F5"), "");
    // Page and key are joined by a colon, and the key may be lowercase: Q is slot 0 on page 3.
    EXPECT_EQ(core->OpenNamedCell("3:q"), "");
    EXPECT_EQ(core->OpenNamedCell("2040"), "");
    // 0 stands for page 10, as on the keyboard, and the slash key is the last slot, 33.
    EXPECT_EQ(core->OpenNamedCell("0:/"), "");
    // Three different refusals follow: a valid cell with nothing in it, an id that no cell has,
    // and a name beyond the twelve function keys.
    EXPECT_EQ(core->OpenNamedCell("3:W"), "单元格 3:W 是空的");
    EXPECT_EQ(core->OpenNamedCell("4711"), "没有单元格使用热键编号 4711");
    EXPECT_EQ(core->OpenNamedCell("F13"), "没有这个单元格：F13");
    b.GridCell(3, 0).path = dir / "q3-edited";  // a hand edit since the last read
    WriteBoard(b);
    // FilesChanged was not called in between, so the new path shows that the lookup reads the file
    // itself.
    EXPECT_EQ(core->OpenNamedCell("3:Q"), "");
    EXPECT_THAT(opener.opened, ElementsAre(dir / "f5", dir / "q3", dir / "q3", dir / "slash10", dir / "q3-edited"));
}

// Without a tray a window put away has no icon to click: the way back is said
// once per data folder, naming the call-up hotkey the board holds.
TEST_F(LauncherTest, ADesktopWithoutATrayIsToldOnceHowTheWindowComesBack) {
    Board b = DefaultBoard();
    b.callUpHotkey = {'K', 6};  // Ctrl+Alt+K
    WriteBoard(b);
    Start();
    messages.told.clear();
    core->TellNoTray();
    ASSERT_EQ(messages.told.size(), 1u);
    EXPECT_NE(messages.told[0].find("CTRL+ALT+K"), std::string::npos) << messages.told[0];
    EXPECT_NE(messages.told[0].find("varnholm --show"), std::string::npos) << messages.told[0];
    core->TellNoTray();
    // The new launcher has no memory of the first one, so the note that the user was told must lie
    // in the data folder. `told` is not cleared, which keeps the final count at 1.
    Start();  // the next start on the same folder
    core->TellNoTray();
    EXPECT_EQ(messages.told.size(), 1u);
}

// A hand edit registers the board's hotkeys again: a refusal already told is
// not told again, a new one is, and many refusals come in one box.
TEST_F(LauncherTest, AHandEditTellsOnlyTheHotkeyRefusalsThatAreNew) {
    hotkeys.takenElsewhere = {{kModAlt | kModCtrl, 'A'}, {kModAlt | kModCtrl, 'B'}};
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/a", "FILE", "a", {'A', 6}, 2000};
    WriteBoard(b);
    Start();
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键CTRL+ALT+A注册失败！可能已被其他程序占用！"));

    b.GridCell(1, 0).title = "renamed by a sync tool";
    WriteBoard(b);
    core->FilesChanged();
    ASSERT_EQ(board().GridCell(1, 0).title, "renamed by a sync tool");
    EXPECT_EQ(messages.told.size(), 1u) << messages.told.back();

    b.GridCell(1, 1) = {"/b", "FILE", "b", {'B', 6}, 2001};
    WriteBoard(b);
    core->FilesChanged();
    EXPECT_EQ(messages.told.back(), "全局快捷键CTRL+ALT+B注册失败！可能已被其他程序占用！");
    EXPECT_EQ(messages.told.size(), 2u);

    for (int slot = 2; slot < 34; ++slot) b.GridCell(2, slot) = {"/many", "FILE", "m", {'C', 6}, 2100 + slot};
    hotkeys.takenElsewhere.insert({kModAlt | kModCtrl, 'C'});
    WriteBoard(b);
    core->FilesChanged();
    ASSERT_EQ(messages.told.size(), 3u);
    EXPECT_NE(messages.told.back().find("共32个热键注册失败"), std::string::npos) << messages.told.back();
}

// On a desktop that keeps shortcuts itself (GNOME on Wayland): one question,
// then what it now holds and which combinations it keeps for its own actions;
// its answer is the only word about hotkeys, and a hand edit tells only what is new.
TEST_F(LauncherTest, WhereTheDesktopKeepsTheHotkeysItsAnswerIsWhatTheUserIsTold) {
    ports::RecordingDesktopBindings desktop;
    desktop.ownActions = {{{0x71, kModAlt}, "panel-run-dialog"}, {{0x25, kModCtrl | kModAlt}, "switch-to-workspace-left"}};
    hotkeys.takenElsewhere = {{kCtrlAlt, 'A'}};  // our own grab would be refused
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/a", "FILE", "a", {'A', kModCtrl | kModAlt}, 2000};
    b.GridCell(1, 1) = {"/b", "FILE", "b", {0x71, kModAlt}, 2001};
    WriteBoard(b);
    LauncherPorts withDesktop = Ports();
    withDesktop.desktopBindings = &desktop;
    messages.answers = {true};
    core = Core(withDesktop, executable, dir.path().string());
    ASSERT_TRUE(core->Start());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_THAT(messages.asked[0], HasSubstr("GNOME"));
    ASSERT_EQ(messages.told.size(), 1u) << "one box: what GNOME holds, and the clash";
    EXPECT_THAT(messages.told[0], HasSubstr("已在GNOME的键盘快捷键中添加"));
    EXPECT_THAT(messages.told[0], HasSubstr("CTRL+ALT+A"));
    EXPECT_THAT(messages.told[0], HasSubstr("ALT+F2  1:W b（GNOME：panel-run-dialog）"));
    ASSERT_EQ(desktop.bound.size(), 1u);
    EXPECT_EQ(desktop.bound[0].size(), 3u);
    // No grab of a cell's hotkey was tried, so none was refused in a box.
    EXPECT_THAT(hotkeys.calls, ::testing::Not(::testing::Contains("register 2000")));

    b.GridCell(1, 1).title = "renamed";  // a sync tool's edit: nothing new to tell
    WriteBoard(b);
    core->FilesChanged();
    EXPECT_EQ(messages.told.size(), 1u) << messages.told.back();
    EXPECT_EQ(desktop.bound.size(), 2u);  // the entries follow the title

    b.GridCell(1, 2) = {"/c", "FILE", "c", {0x25, kModCtrl | kModAlt}, 2002};
    WriteBoard(b);
    core->FilesChanged();
    ASSERT_EQ(messages.told.size(), 2u);
    EXPECT_THAT(messages.told[1], HasSubstr("switch-to-workspace-left"));
    EXPECT_THAT(messages.told[1], ::testing::Not(HasSubstr("panel-run-dialog")));
    EXPECT_THAT(messages.told[1], ::testing::Not(HasSubstr("已在")));
    EXPECT_THAT(hotkeys.calls, ::testing::Not(::testing::Contains("register 2002")));

    // A later start asks nothing and binds again.
    core.reset();
    core = Core(withDesktop, executable, dir.path().string());
    ASSERT_TRUE(core->Start());
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(desktop.bound.size(), 4u);
}

// A No keeps the desktop's settings as they are, and our own grabs (and their refusals) stand.
TEST_F(LauncherTest, ANoToTheDesktopsShortcutsLeavesThemAloneAndOurGrabsSpeak) {
    ports::RecordingDesktopBindings desktop;
    hotkeys.takenElsewhere = {{kCtrlAlt, 'A'}};
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/a", "FILE", "a", {'A', kModCtrl | kModAlt}, 2000};
    WriteBoard(b);
    LauncherPorts withDesktop = Ports();
    withDesktop.desktopBindings = &desktop;
    messages.answers = {false};
    core = Core(withDesktop, executable, dir.path().string());
    ASSERT_TRUE(core->Start());
    EXPECT_TRUE(desktop.bound.empty());
    EXPECT_THAT(messages.told, ElementsAre("全局快捷键CTRL+ALT+A注册失败！可能已被其他程序占用！"));
}

// Where no desktop binds anything for us, how to bind them by hand is said once per data folder;
// where one does, never.
TEST_F(LauncherTest, TheNoticeOfBindingByHandComesOnlyWhereNothingCanBindAndOnce) {
    ports::RecordingDesktopBindings desktop;
    LauncherPorts withDesktop = Ports();
    withDesktop.desktopBindings = &desktop;
    WriteBoard(DefaultBoard());
    for (const bool available : {true, false, false}) {
        desktop.available = available;
        messages.answers = {true};
        core = Core(withDesktop, executable, dir.path().string());
        core->SetBindByHandNotice("by hand: --print-bindings");
        ASSERT_TRUE(core->Start());
        core.reset();
    }
    EXPECT_EQ(std::count(messages.told.begin(), messages.told.end(), "by hand: --print-bindings"), 1);
    EXPECT_EQ(messages.told.size(), 2u) << "the bound summary of the first start, and the notice once";
}

// A first start (no board file) says in one line how the board works, before
// any question; once per data folder, even when nothing is ever saved.
TEST_F(LauncherTest, AFirstStartSaysOnceHowTheBoardWorks) {
    autostart.exists = false;  // the autostart question comes too, after the word
    messages.answers = {false, false};
    Start();
    ASSERT_EQ(messages.told.size(), 1u);
    EXPECT_EQ(messages.told[0], kWelcome);
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "shortcuts.xml"));
    core.reset();
    Start();  // still no board file: said already
    EXPECT_EQ(messages.told.size(), 1u);
}

// A first start offers page 1 the desktop's everyday programs and the user's
// folders: asked once, with No the default; a No leaves the board as it is.
TEST_F(LauncherTest, AFirstStartOffersAStarterPageOnce) {
    class Everyday : public StarterPort {
    public:
        std::vector<StarterItem> items;
        std::vector<StarterItem> EverydayItems() override { return items; }
    } starter;
    std::filesystem::create_directory(dir.path() / "下载");
    const std::string browser = dir / "browser.desktop";
    WriteText(browser, "[Desktop Entry]\nType=Application\nName=Browser\nExec=true\n");
    starter.items = {{"网页浏览器", browser}, {"下载", dir / "下载"}};
    LauncherPorts withStarter = Ports();
    withStarter.starter = &starter;
    TempDir declined;
    messages.answers = {false};
    core = Core(withStarter, executable, declined.path().string());
    ASSERT_TRUE(core->Start());
    ASSERT_EQ(messages.askedDefaultNo.size(), 1u);
    EXPECT_THAT(messages.askedDefaultNo[0], HasSubstr("网页浏览器、下载"));
    EXPECT_FALSE(std::filesystem::exists(declined / "shortcuts.xml")) << "a No changes nothing";

    messages.answers = {true};
    core = Core(withStarter, executable, dir.path().string());
    ASSERT_TRUE(core->Start());
    ASSERT_EQ(messages.askedDefaultNo.size(), 2u);
    const Board saved = Saved();
    EXPECT_EQ(saved.GridCell(1, 0), (Cell{browser, "FILE", "网页浏览器", {0, 0}, 0}));
    EXPECT_EQ(saved.GridCell(1, 1), (Cell{dir / "下载", "FOLDER", "下载", {0, 0}, 0}));
    EXPECT_FALSE(saved.GridCell(1, 2).InUse());
    EXPECT_NE(std::find(view.drawn.begin(), view.drawn.end(), ButtonRef{kGridGroup, 1}), view.drawn.end()) << "the filled cells are drawn";

    core = Core(withStarter, executable, declined.path().string());
    ASSERT_TRUE(core->Start());
    EXPECT_EQ(messages.askedDefaultNo.size(), 2u) << "offered once per data folder";
}
