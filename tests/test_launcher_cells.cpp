// The cell commands of the core through the shared recording ports: the cell
// menu, the modify dialog's OK, linking, dropping and page titles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CoreTestSupport.h"
#include "app/Launcher.h"
#include "desktop/DesktopEntry.h"
#include "hotkeys/GlobalHotkeys.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

constexpr std::uint16_t kCtrlAlt = kModCtrl | kModAlt;
// Slots and row indexes count from 0 while pages count from 1, so Grid(0) with page 3 shown is
// GridCell(3, 0).
constexpr ButtonRef Grid(int slot) { return {kGridGroup, slot}; }
constexpr ButtonRef Row(int index) { return {kFunctionRowGroup, index}; }

class CellCommandsTest : public CoreFixture {
protected:
    void Start(const Board& b) {
        WriteBoard(b);
        autostart.exists = true;
        StartCore();
    }
    std::string Icon(const char* name) { return dir / ("icons/" + std::string(name)); }
    void Cache(const char* name) { WriteText(Icon(name), "icon"); }
    std::string OpenedPath(std::uint16_t key) {
        Board copy = board();
        const Cell* cell = FindHotkeyCell(copy, hotkeys.IdFor(kCtrlAlt, key));
        return cell ? cell->path : "(nothing)";
    }
};

}  // namespace

TEST_F(CellCommandsTest, PasteTakesTheSourceAtItsOwnPageAndCutOntoItselfKeepsTheCell) {
    Board b = DefaultBoard();
    b.GridCell(2, 0) = {"/page2", "FILE", "p2", {0, 0}, 0};
    b.GridCell(3, 0) = {"/page3", "FILE", "p3", {0, 0}, 0};
    Start(b);
    core->ShowPage(2);
    EXPECT_TRUE(core->OpenCellMenu(Grid(0)).cellInUse);
    // Nothing has been cut or copied yet, so there is nothing to paste although the cell itself is
    // in use.
    EXPECT_FALSE(core->OpenCellMenu(Grid(0)).canPaste);
    core->CopyCellCommand();
    // If the source were remembered by slot alone, the paste would now read slot 0 of page 3 and
    // store "/page3" in slot 5.
    core->ShowPage(3);  // the page shown now also has a cell at Q
    core->OpenCellMenu(Grid(5));
    core->PasteCell();
    EXPECT_EQ(Saved().GridCell(3, 5).path, "/page2");

    // Cut and paste name the same cell here. A move that wrote the destination and then blanked
    // the source would lose "/page3".
    core->OpenCellMenu(Grid(0));
    core->CutCell();
    messages.answers = {true};
    core->PasteCell();  // onto itself, after the overwrite question
    EXPECT_EQ(Saved().GridCell(3, 0).path, "/page3");
    EXPECT_THAT(messages.asked, ElementsAre("是否覆盖？"));

    messages.answers = {true};
    // With the file gone, Saved() can succeed below only if this last paste writes the board
    // again.
    std::filesystem::remove(dir / "shortcuts.xml");
    core->PasteCell();  // nothing pending any more: nothing changes, but the board is saved
    EXPECT_EQ(Saved().GridCell(3, 0).path, "/page3");
    EXPECT_EQ(messages.unexpectedQuestions, 0);
}

TEST_F(CellCommandsTest, CopiesShareTheirHotkeyAndNoClearLeavesAGrabWithNothingBehindIt) {
    Board b = DefaultBoard();
    b.GridCell(1, 3) = {"/a", "FILE", "a", {'A', 6}, 2003};
    b.GridCell(1, 4) = {"/old", "FILE", "old", {'O', 6}, 2004};
    Start(b);
    core->OpenCellMenu(Grid(3));
    core->CopyCellCommand();
    core->OpenCellMenu(Grid(4));
    messages.answers = {true};
    core->PasteCell();
    EXPECT_EQ(Saved().GridCell(1, 4), (Cell{"/a", "FILE", "a", {'A', 6}, 2003}));
    EXPECT_EQ(OpenedPath('A'), "/a");               // the first of the two copies
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'O'), 0);    // the replaced cell's combination is free

    core->OpenCellMenu(Grid(3));
    core->ClearCellCommand();
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 2003);  // the copy still holds it, and opens
    EXPECT_EQ(OpenedPath('A'), "/a");
    core->OpenCellMenu(Grid(4));
    core->ClearCellCommand();
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 0);     // the last one released it
    EXPECT_FALSE(Saved().GridCell(1, 4).InUse());
}

TEST_F(CellCommandsTest, AFunctionKeyCellPastedIntoTheGridMovesWithItsHotkey) {
    Board b = DefaultBoard();
    b.functionRow[2] = {"/f3", "FILE", "f3", {'F', 6}, 1002};
    Start(b);
    core->OpenCellMenu(Row(2));
    core->CutCell();
    core->ShowPage(2);
    view.drawn.clear();
    core->OpenCellMenu(Grid(7));
    core->PasteCell();
    const Board saved = Saved();
    EXPECT_FALSE(saved.functionRow[2].InUse());
    EXPECT_EQ(saved.GridCell(2, 7), (Cell{"/f3", "FILE", "f3", {'F', 6}, 1002}));
    EXPECT_EQ(OpenedPath('F'), "/f3");
    EXPECT_THAT(view.drawn, ElementsAre(Row(2), Grid(7)));  // the row button is blanked at once
}

TEST_F(CellCommandsTest, IconCacheFilesGoWhereTheirCellChanged) {
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/a", "FILE", "a", {0, 0}, 0};
    b.GridCell(1, 1) = {"/b", "FILE", "b", {0, 0}, 0};
    b.GridCell(1, 2) = {"/c", "FILE", "c", {0, 0}, 0};
    Start(b);
    // The names hold page and slot, so Icon_1_5.ico belongs to slot 5, which is still empty. It
    // stands for a leftover that would show the wrong picture once a cell moves in.
    for (const char* f : {"Icon_1_0.ico", "Icon_1_1.ico", "Icon_1_2.ico", "Icon_1_5.ico"}) Cache(f);
    core->OpenCellMenu(Grid(0));
    core->CutCell();
    core->OpenCellMenu(Grid(5));
    core->PasteCell();  // a move: source and destination
    EXPECT_FALSE(std::filesystem::exists(Icon("Icon_1_0.ico")));
    EXPECT_FALSE(std::filesystem::exists(Icon("Icon_1_5.ico")));
    // Slot 1 took no part in the move, so its file must survive. Wiping the whole cache would fail
    // here.
    EXPECT_TRUE(std::filesystem::exists(Icon("Icon_1_1.ico")));
    core->OpenCellMenu(Grid(1));
    core->ClearCellCommand();
    EXPECT_FALSE(std::filesystem::exists(Icon("Icon_1_1.ico")));
    core->OpenCellMenu(Grid(2));
    core->ModifyCell({"c", "/c", {}});  // even with the same target: the icon is made afresh
    EXPECT_FALSE(std::filesystem::exists(Icon("Icon_1_2.ico")));
}

TEST_F(CellCommandsTest, ModifyStoresTitleTargetKindAndHotkey) {
    std::filesystem::create_directory(dir.path() / "folder");
    WriteText(dir / "file.txt", "x");
    Board b = DefaultBoard();
    b.GridCell(4, 0) = {"/x", "FILE", "x", {'A', 6}, 2001};  // carries the id of slot 1's place
    b.GridCell(4, 1) = {"/y", "FILE", "y", {'Y', 6}, 2300};  // and slot 0's
    Start(b);
    core->ShowPage(4);
    core->OpenCellMenu(Grid(1));
    EXPECT_EQ(core->CellForEditing().target, "/y");

    struct Case { std::string target; CellKind::Value kind; };
    for (const Case& c : {Case{dir / "folder", CellKind::Folder}, Case{dir / "file.txt", CellKind::File},
                          Case{"www.example.com", CellKind::Site}, Case{"", CellKind::Site}}) {
        core->ModifyCell({"标题", c.target, {'Y', 6}});
        EXPECT_EQ(board().GridCell(4, 1).kind, c.kind) << c.target;
        EXPECT_EQ(board().GridCell(4, 1).path, c.target);
    }
    core->ModifyCell({"y", "/y", {'B', 6}});  // its place's id, 2301, is free
    EXPECT_EQ(board().GridCell(4, 1).hotkeyId, 2301);
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'Y'), 0);
    EXPECT_EQ(OpenedPath('B'), "/y");
    EXPECT_EQ(messages.told.back(), "全局快捷键注册成功！");

    core->OpenCellMenu(Grid(0));
    core->ModifyCell({"x", "/x", {'C', 6}});  // its place's id is slot 1's now: another one is taken
    EXPECT_EQ(OpenedPath('C'), "/x");
    EXPECT_EQ(OpenedPath('B'), "/y");

    hotkeys.takenElsewhere.insert({kCtrlAlt, 'T'});
    core->ModifyCell({"x", "/x", {'T', 6}});
    EXPECT_EQ(messages.told.back(), "全局快捷键注册失败！可能已被其他程序占用！");
    EXPECT_EQ(OpenedPath('C'), "/x");  // the old hotkey goes on working

    core->ModifyCell({"x", "/x", {0, 0}});  // the hotkey removed in the dialog is released
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'C'), 0);
    EXPECT_EQ(Saved().GridCell(4, 0).hotkeyId, 0);
    EXPECT_EQ(Saved().GridCell(4, 0).hotkey.virtualKeyCode, 0);
}

TEST_F(CellCommandsTest, LinkingKeepsTheHotkeyAndDroppingAsksFirstAndTakesTheFirstFile) {
    std::filesystem::create_directory(dir.path() / "my.folder");
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/old", "FILE", "old", {'A', 6}, 2000};
    Start(b);
    core->OpenCellMenu(Grid(0));
    core->LinkFile("doc/notes.v2.txt");
    EXPECT_EQ(Saved().GridCell(1, 0), (Cell{"doc/notes.v2.txt", "FILE", "notes.v2", {'A', 6}, 2000}));
    core->HotkeyPressed(2000);
    EXPECT_THAT(opener.opened, ElementsAre("doc/notes.v2.txt"));
    core->LinkFolder(dir / "my.folder");
    EXPECT_EQ(Saved().GridCell(1, 0).title, "my");
    EXPECT_EQ(Saved().GridCell(1, 0).kind, "FOLDER");
    core->LinkSite("例子", "http://example.org");
    EXPECT_EQ(Saved().GridCell(1, 0), (Cell{"http://example.org", "SITE", "例子", {'A', 6}, 2000}));

    messages.answers = {false};
    core->DropFiles(Grid(0), {dir / "my.folder"});
    EXPECT_EQ(Saved().GridCell(1, 0).path, "http://example.org");
    core->DropFiles(Grid(3), {dir / "my.folder", "/etc/hosts"});  // empty cell: no question
    EXPECT_EQ(Saved().GridCell(1, 3), (Cell{dir / "my.folder", "FOLDER", "my", {0, 0}, 0}));
    core->DropFiles(Grid(4), {"/gone/report"});
    EXPECT_EQ(Saved().GridCell(1, 4).kind, "FILE");
    EXPECT_EQ(Saved().GridCell(1, 4).title, "report");
    EXPECT_EQ(messages.asked.size(), 1u);
    // Asked in a box without the question icon, through the session's boxes as every box is.
    EXPECT_EQ(messages.askedPlain, std::vector<std::string>{"是否覆盖？"});
}

TEST_F(CellCommandsTest, PageTitlesLabelTheirTabAndAreSaved) {
    Start(DefaultBoard());
    // Page 10 is stored at index 9, and its tab shows the digit 0 because labels use a single
    // digit per page.
    core->SetPageTitle(10, "杂项");
    EXPECT_EQ(view.tabs[9], "0-杂项");
    EXPECT_EQ(Saved().pageTitles[9], "杂项");
    // An empty title is accepted and leaves the number and dash alone on the tab.
    core->SetPageTitle(3, "");
    EXPECT_EQ(view.tabs[2], "3-");
}

TEST_F(CellCommandsTest, OpenContainingFolder) {
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/opt/tools/run.sh", "FILE", "run", {0, 0}, 0};
    b.GridCell(1, 1) = {"notes", "FILE", "notes", {0, 0}, 0};
    Start(b);
    core->OpenCellMenu(Grid(0));
    core->OpenContainingFolder();
    EXPECT_THAT(opener.opened, ElementsAre("/opt/tools"));
    // "notes" has no directory part and slot 2 is empty. Both have no folder to open and end in
    // the same message.
    core->OpenCellMenu(Grid(1));
    core->OpenContainingFolder();
    core->OpenCellMenu(Grid(2));
    core->OpenContainingFolder();
    EXPECT_THAT(messages.told, ElementsAre("目录读取失败。。。", "目录读取失败。。。"));
}

TEST_F(CellCommandsTest, TheLastOfCutAndCopyDecidesAndAChangedSourcePastesNothing) {
    Board b = DefaultBoard();
    b.GridCell(1, 1) = {"/w", "FILE", "w", {0, 0}, 0};   // W
    b.GridCell(1, 9) = {"/p", "FILE", "p", {0, 0}, 0};   // P
    b.GridCell(1, 0) = {"/q", "FILE", "q", {0, 0}, 0};   // Q
    Start(b);
    // Only one cut or copy can be pending. The copy of P replaces the cut of W, so the paste must
    // take P and must not empty W.
    core->OpenCellMenu(Grid(1));
    core->CutCell();
    core->OpenCellMenu(Grid(9));
    core->CopyCellCommand();
    core->OpenCellMenu(Grid(15));  // an empty H
    core->PasteCell();
    EXPECT_EQ(Saved().GridCell(1, 15).path, "/p");
    EXPECT_EQ(Saved().GridCell(1, 9).path, "/p");  // a copy: P stays
    EXPECT_EQ(Saved().GridCell(1, 1).path, "/w");  // and the earlier cut was dropped

    struct Case { const char* change; std::function<void()> act; };
    const Case cases[] = {
        {"cleared", [&] { core->OpenCellMenu(Grid(1)); core->ClearCellCommand(); }},
        {"dragged away", [&] { core->PressOn(Grid(1)); core->DropOn(Grid(20)); }},
        {"edited", [&] { core->OpenCellMenu(Grid(1)); core->ModifyCell({"w2", "/w2", {}}); }},
    };
    // Each case cuts W, changes it in another way and then pastes onto Q. Taking the source by
    // position would paste the changed or empty cell, so the paste has to notice that the source
    // is no longer what was cut.
    for (const Case& c : cases) {
        core->OpenCellMenu(Grid(1));
        core->ModifyCell({"w", "/w", {}});  // W as it was, for each case
        core->OpenCellMenu(Grid(1));
        core->CutCell();
        c.act();
        messages.told.clear();
        // A yes is queued so that a wrongly asked question would overwrite Q. Finding the answer
        // still unused afterwards proves that nothing was asked.
        messages.answers = {true};
        core->OpenCellMenu(Grid(0));
        core->PasteCell();
        EXPECT_EQ(Saved().GridCell(1, 0).path, "/q") << c.change;  // B stays as it was
        EXPECT_THAT(messages.told, ElementsAre("剪切或复制的单元格已被移动、修改或清除，无法粘贴。")) << c.change;
        EXPECT_EQ(messages.answers.size(), 1u) << c.change;  // not even asked to overwrite
        messages.answers.clear();
    }
}

TEST_F(CellCommandsTest, AnEmptiedCellHoldsNoGrabAndACopyKeepsTheSharedOne) {
    Board b = DefaultBoard();
    b.GridCell(1, 3) = {"/a", "FILE", "a", {'A', 6}, 2003};
    b.GridCell(1, 4) = {"/s", "SITE", "s", {'S', 6}, 2004};
    b.GridCell(1, 6) = {"/d", "FILE", "d", {'D', 6}, 2006};
    b.GridCell(1, 7) = {"/f", "FILE", "f", {0, 0}, 0};
    b.GridCell(1, 8) = {"", "FILE", "", {'G', 6}, 2008};  // a record with no target
    Start(b);
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'G'), 0);  // takes nothing at start

    core->OpenCellMenu(Grid(3));
    // The dialog still sends the hotkey, but with an empty target there is nothing to open, so the
    // cell must give up both its grab and its id.
    core->ModifyCell({"a", "", {'A', kModCtrl | kModAlt}});
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'A'), 0);
    EXPECT_EQ(core->board().CellOf(Grid(3), core->run().currentPage).hotkeyId, 0);
    core->OpenCellMenu(Grid(4));
    core->LinkSite("s", "");
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'S'), 0);
    // A cell gets A's free combination back.
    core->OpenCellMenu(Grid(7));
    core->ModifyCell({"f", "/f", {'A', kModCtrl | kModAlt}});
    // The test only asks for some id, since which number the cell gets is not the point here.
    EXPECT_NE(hotkeys.IdFor(kCtrlAlt, 'A'), 0);

    // D copied to Z, then a cell dragged onto the copy: D keeps its combination.
    core->OpenCellMenu(Grid(6));
    core->CopyCellCommand();
    core->OpenCellMenu(Grid(25));
    core->PasteCell();
    // Slot 7 replaces the copy in slot 25. The overwritten cell carried 2006, yet slot 6 still
    // does too, so that registration must not be released.
    core->PressOn(Grid(7));
    messages.answers = {true};
    core->DropOn(Grid(25));
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'D'), 2006);
    EXPECT_EQ(OpenedPath('D'), "/d");
    // The copy emptied by editing: the original keeps it too.
    core->OpenCellMenu(Grid(6));
    core->CopyCellCommand();
    core->OpenCellMenu(Grid(30));
    core->PasteCell();
    core->OpenCellMenu(Grid(30));
    // Same rule through the dialog: emptying slot 30 drops its share of 2006 while the original
    // keeps the combination alive.
    core->ModifyCell({"", "", {'D', kModCtrl | kModAlt}});
    EXPECT_EQ(hotkeys.IdFor(kCtrlAlt, 'D'), 2006);
}

TEST_F(CellCommandsTest, AMissingFileIsToldAndTheWindowStays) {
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {(dir / "gone.txt"), "FILE", "gone", {'G', 6}, 2000};
    b.GridCell(1, 1) = {"C:\\Tools\\x.exe", "FILE", "x", {0, 0}, 0};
    b.GridCell(1, 2) = {"www.example.com", "SITE", "web", {0, 0}, 0};
    b.GridCell(1, 3) = {dir.path().string(), "FOLDER", "here", {}, 0};
    Start(b);
    // Mouse, hotkey and keyboard are tried in turn, as each way of opening has to report a missing
    // target and leave the window visible.
    core->OpenCell(Grid(0));
    core->HotkeyPressed(2000);
    core->Key('W', false, KeyFocus::Window, false, false);  // the key of slot 1
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(window.state, RecordingWindow::State::Visible);
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(messages.told.size(), 3u);
    EXPECT_EQ(messages.told[0], "找不到“" + (dir / "gone.txt") + "”。\n该文件或目录可能已被移动、改名或删除。");
    // A site is passed on without being looked for on disk, and an existing folder passes the
    // check.
    core->OpenCell(Grid(2));
    core->OpenCell(Grid(3));
    EXPECT_THAT(opener.opened, ElementsAre("www.example.com", dir.path().string()));
}

TEST(DesktopEntryName, ChineseNameFirstThenTheDefault) {
    struct Case { const char* content; const char* name; };
    const Case cases[] = {
        {"[Desktop Entry]\nName=Calculator\nName[zh_CN]=计算器\nName[zh]=計算機\n", "计算器"},
        {"[Desktop Entry]\nName[zh]=計算機\nName=Calculator\n", "計算機"},
        {"[Desktop Entry]\nName = Calculator \r\nName[de]=Rechner\n", "Calculator"},
        {"[Desktop Action new]\nName[zh_CN]=新窗口\n[Desktop Entry]\nName=Editor\n", "Editor"},  // another group's name
        {"# Name=comment\n[Desktop Entry]\nName=A\\sB\\\\C\n", "A B\\C"},
        {"[Desktop Entry]\nExec=x\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopEntryName(c.content), c.name) << c.content;
}

TEST_F(CellCommandsTest, ADesktopEntryLinkedOrDroppedIsTitledByItsName) {
    const std::string entry = dir / "org.example.Calc.desktop";
    WriteText(entry, "[Desktop Entry]\nType=Application\nName=Calculator\nName[zh_CN]=计算器\nExec=/bin/true\n");
    // Has no Name line, so its title must fall back to the file name without extension, "tool".
    const std::string nameless = dir / "tool.desktop";
    WriteText(nameless, "[Desktop Entry]\nExec=/bin/true\n");
    Start(DefaultBoard());
    core->OpenCellMenu(Grid(0));
    core->LinkFile(entry);
    core->DropFiles(Grid(1), {entry});
    core->DropFiles(Grid(2), {nameless});
    EXPECT_EQ(Saved().GridCell(1, 0).title, "计算器");
    EXPECT_EQ(Saved().GridCell(1, 1).title, "计算器");
    EXPECT_EQ(Saved().GridCell(1, 2).title, "tool");
}

// The core asks the disk through its port: what the port says a path is
// decides a dropped target's kind, a typed target's kind and whether a cell's
// file is missing, whatever the machine running the test holds there.
TEST_F(CellCommandsTest, TargetsAreJudgedByWhatTheDiskPortSays) {
    // Presets the four answers a path can get, so the test needs none of these files to exist.
    disk.kinds = {{"/srv/photos", PathKind::Folder}, {"/srv/report.pdf", PathKind::Other},
                  {"/srv/gone.txt", PathKind::Missing}, {"/srv/locked/file", PathKind::Unknown}};
    Board b = DefaultBoard();
    b.GridCell(1, 2) = {"/srv/gone.txt", "FILE", "gone", {0, 0}, 0};
    b.GridCell(1, 3) = {"/srv/locked/file", "FILE", "locked", {0, 0}, 0};
    Start(b);
    core->DropFiles(Grid(0), {"/srv/photos"});
    core->DropFiles(Grid(1), {"/srv/report.pdf"});
    EXPECT_EQ(board().GridCell(1, 0).kind, "FOLDER");
    EXPECT_EQ(board().GridCell(1, 1).kind, "FILE");
    core->OpenCellMenu(Grid(4));
    core->ModifyCell({"相册", "/srv/photos", {}});
    EXPECT_EQ(board().GridCell(1, 4).kind, "FOLDER");
    // The menu's cell stays selected after an edit, so this changes slot 4 again and turns its
    // folder into a site.
    core->ModifyCell({"报告", "/srv/gone.txt", {}});
    EXPECT_EQ(board().GridCell(1, 4).kind, "SITE");  // typed and naming nothing: an address or a command

    core->OpenCell(Grid(2));  // missing: told, not opened
    core->OpenCell(Grid(3));  // cannot be told: the opener judges
    core->OpenCell(Grid(1));
    // Unknown must not count as missing: the locked file is still handed to the opener, in the
    // order of the calls, and only the path known to be gone is held back.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"/srv/locked/file", "/srv/report.pdf"}));
    // Stops the test here if no message came, since front() on an empty list is undefined.
    ASSERT_FALSE(messages.told.empty());
    EXPECT_NE(messages.told.front().find("/srv/gone.txt"), std::string::npos);
}

// 修改资料和热键 on an empty cell fills it; a target typed without a title is
// titled as a linked file or folder would be, and a title typed stays.
TEST_F(CellCommandsTest, TheModifyDialogFillsAnEmptyCell) {
    std::filesystem::create_directory(dir.path() / "照片");
    WriteText(dir / "notes.txt", "x");
    Start(DefaultBoard());
    struct Case { int slot; std::string title, target; CellKind::Value kind; std::string shown; };
    const Case cases[] = {
        {0, "", dir / "照片", CellKind::Folder, "照片"},
        {1, "", dir / "notes.txt", CellKind::File, "notes"},
        {2, "", "www.example.com", CellKind::Site, "www.example.com"},
        {3, "我的", dir / "notes.txt", CellKind::File, "我的"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(core->OpenCellMenu(Grid(c.slot)).cellInUse);
        EXPECT_EQ(core->CellForEditing().target, "");
        core->ModifyCell({c.title, c.target, {c.slot == 0 ? std::uint16_t{'K'} : std::uint16_t{0}, c.slot == 0 ? std::uint16_t{6} : std::uint16_t{0}}});
        const Cell saved = Saved().GridCell(1, c.slot);
        EXPECT_EQ(saved.path, c.target);
        EXPECT_EQ(saved.kind, c.kind) << c.target;
        EXPECT_EQ(saved.title, c.shown) << c.target;
    }
    EXPECT_EQ(OpenedPath('K'), dir / "照片") << "the hotkey given with the filling holds";
    // A cell in use keeps an emptied title: only filling titles a cell.
    core->OpenCellMenu(Grid(3));
    core->ModifyCell({"", dir / "notes.txt", {0, 0}});
    EXPECT_EQ(Saved().GridCell(1, 3).title, "");
}
