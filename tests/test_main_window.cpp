// The main window over the core, on Qt's offscreen platform: start-up,
// page switches, clicks, keys and the option boxes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include "BoardTestSupport.h"
#include "Fakes.h"
#include "GuiTestSupport.h"
#include "IconTestSupport.h"
#include "ui/window/MainWindow.h"
#include "app/Launcher.h"
#include "ui/cells/CellIcons.h"
#include "platform/linux/DesktopPorts.h"
#include "ui/start/BackgroundServices.h"
#include "ui/start/StartSequence.h"

using namespace varnholm;
using namespace varnholm::testing;

class MainWindowTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingOpener opener;
    FakeHotkeys hotkeys;
    ScriptedMessages messages;
    ports::NoOldEntries oldEntries;
    ports::FixedClock clock;
    ports::FakeDisk disk;
    ports::NoDownloads downloads;
    std::optional<XdgAutostart> autostart;
    std::unique_ptr<Launcher> core;
    std::unique_ptr<MainWindow> dlg;

    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        WriteText(dir / "varnholm", "");  // the program file an autostart entry names
    }
    void Start() {
        dlg.reset();
        autostart.emplace();
        core = std::make_unique<Launcher>(LauncherPorts{messages, opener, hotkeys, *autostart, oldEntries, clock, downloads, disk},
                                          dir / "varnholm", dir.path().string());
        dlg = std::make_unique<MainWindow>(*core);
        core->ShowIn(dlg->placement(), *dlg);
        core->Start();
        dlg->show();
    }
    void WriteBoard(const Board& board) { ASSERT_TRUE(BoardFile::Write(board, dir / "shortcuts.xml").ok); }
};

TEST_F(MainWindowTest, ShowsTheBoardOfTheFileWithCaptionBoxesTabsAndIcons) {
    WriteText(dir / "tool", "#!/bin/sh\n");
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.options.keepCentred = true;
    board.options.minimizeInTaskbar = false;
    board.functionRow[0] = {dir / "tool", "FILE", "工具", {78, 6}, 1000};
    board.GridCell(1, 0) = {"/nowhere/gone.txt", "FILE", "已删除", {0, 0}, 0};
    board.GridCell(1, 1) = {dir.path().string(), "FOLDER", "目录", {}, 0};
    board.GridCell(2, 5) = {"https://example.org/", "SITE", "例子网站名字很长很长", {0, 0}, 0};
    board.pageTitles[1] = "工作";
    board.callUpHotkey = {0x41, 0x03};
    WriteBoard(board);
    Start();

    EXPECT_EQ(dlg->windowTitle().toStdString(), Caption("界面呼出热键: SHIFT+CTRL+A"));
    EXPECT_FALSE(dlg->findChild<QCheckBox*>("dragDropBox")->isChecked());
    EXPECT_TRUE(dlg->topmostBox()->isChecked());
    EXPECT_TRUE(dlg->findChild<QCheckBox*>("centredBox")->isChecked());
    EXPECT_FALSE(dlg->findChild<QCheckBox*>("taskbarBox")->isChecked());
    EXPECT_FALSE(dlg->topmostBox()->isVisible());
    EXPECT_EQ(dlg->findChild<QCheckBox*>("topmostBox"), nullptr) << "not among the window's controls";
    EXPECT_EQ(dlg->tabBar()->tabText(1), "2-工作");
    EXPECT_EQ(dlg->tabBar()->tabText(9), "0");

    EXPECT_EQ(dlg->functionRowButton(0)->text(), "工具");
    EXPECT_FALSE(dlg->functionRowButton(0)->icon().isNull());
    EXPECT_EQ(dlg->gridButton(0)->text(), "已删除");  // a missing target still shows
    EXPECT_FALSE(dlg->gridButton(0)->icon().isNull());
    EXPECT_EQ(dlg->gridButton(1)->icon().size(), QSize(32, 32));  // folders too: the standard 32 x 32
    EXPECT_TRUE(std::filesystem::exists(dir / "icons/fIcon_0.ico"));
    EXPECT_TRUE(std::filesystem::exists(dir / "icons/Icon_1_0.ico"));
    EXPECT_FALSE(std::filesystem::exists(dir / "icons/Icon_1_1.ico"));  // folders are never cached

    dlg->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(core->run().currentPage, 2);
    EXPECT_TRUE(dlg->gridButton(0)->text().isEmpty());
    EXPECT_TRUE(dlg->gridButton(0)->icon().isNull());
    EXPECT_EQ(dlg->gridButton(5)->text(), "例子网站名字很长很长");
    EXPECT_EQ(dlg->gridButton(5)->icon().size(), QSize(32, 32));
    EXPECT_EQ(dlg->functionRowButton(0)->text(), "工具");

    Send(dlg->gridButton(5), QEvent::MouseButtonPress, QPoint(10, 10));
    Send(dlg->gridButton(5), QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/"});
    EXPECT_FALSE(dlg->isVisible());  // 1048 unchecked: the window hides for the launch
}

TEST_F(MainWindowTest, CachedIconsAreReadBackInsteadOfAskingAgain) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.GridCell(1, 3) = {"/bin/true", "FILE", "t", {0, 0}, 0};
    WriteBoard(board);
    std::filesystem::create_directory(dir.path() / "icons");
    ASSERT_TRUE(WriteIconFile(Solid(Qt::green), dir / "icons/Icon_1_3.ico"));
    Start();
    const QImage shown = dlg->gridButton(3)->icon();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(MainWindowTest, AnUnreadableFileIsKeptAndTheDefaultsUsed) {
    WriteText(dir / "shortcuts.xml", "<NewDataSet><shortcuts>");
    std::filesystem::create_directories(dir.path() / "config/autostart");
    WriteText(dir / "config/autostart/Varnholm.desktop", "[Desktop Entry]\n");
    Start();
    ASSERT_EQ(messages.failed.size(), 1u);
    EXPECT_NE(messages.failed[0].find("无法读取 shortcuts.xml"), std::string::npos) << messages.failed[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "shortcuts.xml"));
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        kept = kept || (entry.path().filename().string().rfind("shortcuts.xml.unreadable-", 0) == 0 &&
                        ReadText(entry.path()) == "<NewDataSet><shortcuts>");
    EXPECT_TRUE(kept);
    EXPECT_EQ(dlg->windowTitle().toStdString(), Caption("界面呼出热键: CTRL+~"));
    EXPECT_TRUE(messages.asked.empty());  // the entry exists: no autostart question
}

TEST_F(MainWindowTest, AutostartQuestionCreatesTheEntryOrTurnsTheOptionOff) {
    for (const bool yes : {false, true}) {
        std::filesystem::remove_all(dir.path() / "config");
        messages.answers = {yes};
        Start();
        EXPECT_TRUE(messages.answers.empty()) << "the question was asked";
        EXPECT_EQ(core->board().options.autoStart, yes ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(dir / "config/autostart/Varnholm.desktop"), yes);
    }
    EXPECT_EQ(messages.unexpectedQuestions, 0);
}

TEST_F(MainWindowTest, KeysSwitchPagesOpenCellsAndReachTheSearchBox) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.options.minimizeInTaskbar = false;
    board.GridCell(2, 0) = {"page2/q", "FILE", "q", {0, 0}, 0};
    board.GridCell(10, 33) = {"page10/slash", "FILE", "s", {0, 0}, 0};
    board.functionRow[9] = {"f10", "FILE", "f10", {0, 0}, 0};
    WriteBoard(board);
    Start();
    QWidget* focus = dlg->gridButton(3);

    Key(focus, Qt::Key_2);
    EXPECT_EQ(core->run().currentPage, 2);
    Key(focus, Qt::Key_Q, Qt::ControlModifier);  // modifiers do not matter
    EXPECT_EQ(opener.opened, std::vector<std::string>{"page2/q"});
    dlg->show();
    Key(focus, Qt::Key_0);
    EXPECT_EQ(core->run().currentPage, 10);
    EXPECT_EQ(dlg->tabBar()->currentIndex(), 9);
    Key(focus, Qt::Key_5, Qt::KeypadModifier);  // the numeric pad does nothing
    EXPECT_EQ(core->run().currentPage, 10);
    Key(focus, Qt::Key_Slash);
    Key(focus, Qt::Key_F10);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"page2/q", "page10/slash", "f10"}));

    dlg->show();
    Key(focus, Qt::Key_Tab);
    EXPECT_EQ(dlg->focusWidget(), dlg->searchEdit());
    Key(dlg->searchEdit(), Qt::Key_Q, Qt::NoModifier, "q");  // typed into the box, not launched
    EXPECT_EQ(opener.opened.size(), 3u);
    EXPECT_EQ(dlg->searchEdit()->text(), "q");
    Key(dlg->searchEdit(), Qt::Key_Tab);
    EXPECT_NE(dlg->focusWidget(), dlg->searchEdit());
    EXPECT_FALSE(dlg->findChild<QLabel*>("searchHint")->isVisible());

    Key(focus, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MainWindowTest, EscInTheSearchBoxClosesTheFindListThenPutsTheWindowAwayAndNeverEndsTheLauncher) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.GridCell(1, 0) = {"page/notes", "FILE", "notes", {0, 0}, 0};
    WriteBoard(board);
    Start();
    Key(dlg->gridButton(3), Qt::Key_Tab);
    ASSERT_EQ(dlg->focusWidget(), dlg->searchEdit());
    dlg->searchEdit()->setText("note");
    ASSERT_TRUE(dlg->findList() && dlg->findList()->isVisible());
    Key(dlg->searchEdit(), Qt::Key_Down);
    Key(dlg->searchEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->findList()->isVisible());
    EXPECT_EQ(dlg->findList()->currentRow(), -1);
    EXPECT_FALSE(core->run().exiting);
    EXPECT_TRUE(dlg->isVisible());
    Key(dlg->searchEdit(), Qt::Key_Escape);  // no list open: the window goes away as Esc does anywhere in it
    EXPECT_FALSE(core->run().exiting);
    EXPECT_FALSE(dlg->isVisible() && !dlg->isMinimized());
}

TEST_F(MainWindowTest, TabFromAFocusedCellGoesToTheSearchBoxSoTypedWordsOpenNoCell) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.GridCell(1, 14) = {"page/d", "FILE", "d", {0, 0}, 0};
    WriteBoard(board);
    Start();
    dlg->gridButton(3)->setFocus();
    Key(dlg->gridButton(3), Qt::Key_Tab);
    ASSERT_EQ(dlg->focusWidget(), dlg->searchEdit());
    Key(dlg->searchEdit(), Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(dlg->searchEdit()->text(), "d");
}

TEST_F(MainWindowTest, TheFindListGoesWithTheKeyboardAndAStaleRowOpensOnlyWhatItsCellHoldsNow) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.GridCell(1, 0) = {"page/notes", "FILE", "notes", {0, 0}, 0};
    board.GridCell(1, 1) = {"page/notebook", "FILE", "notebook", {0, 0}, 0};
    WriteBoard(board);
    Start();
    auto* hint = dlg->findChild<QLabel*>("searchHint");
    Key(dlg->gridButton(3), Qt::Key_Tab);
    dlg->searchEdit()->setText("note");
    ASSERT_TRUE(dlg->findList() && dlg->findList()->isVisible());
    ASSERT_TRUE(hint->isVisible());
    // The offscreen window is never active, so the focus moves are sent as the window system would.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);  // the box's own context menu
    QApplication::sendEvent(dlg->searchEdit(), &menu);
    EXPECT_TRUE(dlg->findList()->isVisible());
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);  // a click on a cell
    QApplication::sendEvent(dlg->searchEdit(), &out);
    EXPECT_FALSE(dlg->findList()->isVisible());
    EXPECT_FALSE(hint->isVisible());

    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(dlg->searchEdit(), &in);
    EXPECT_TRUE(hint->isVisible());
    dlg->searchEdit()->setText("notes");
    ASSERT_TRUE(dlg->findList()->isVisible());
    board.GridCell(1, 0) = {};  // cleared meanwhile, by a hand edit
    WriteBoard(board);
    Key(dlg->searchEdit(), Qt::Key_Down);
    Key(dlg->searchEdit(), Qt::Key_Return);
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_FALSE(messages.told.empty());
    EXPECT_NE(messages.told.back().find("已经改变"), std::string::npos) << messages.told.back();

    // A row that still holds what it showed opens it, and the spent query is cleared.
    dlg->searchEdit()->setFocus(Qt::MouseFocusReason);
    dlg->searchEdit()->setText("notebook");
    Key(dlg->searchEdit(), Qt::Key_Down);
    Key(dlg->searchEdit(), Qt::Key_Return);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"page/notebook"});
    EXPECT_EQ(dlg->searchEdit()->text(), "");
}

TEST_F(MainWindowTest, APageTitleWithAnAmpersandIsShownAsTyped) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.pageTitles[1] = "R&D";
    WriteBoard(board);
    Start();
    EXPECT_EQ(dlg->tabBar()->tabText(1), "2-R&&D");  // drawn as "2-R&D", no mnemonic
}

// A pipe under a desktop entry's name, as a cell's target: its icon is looked
// up at every start, and reading a pipe waited for a writer that never came.
TEST_F(MainWindowTest, APipeNamedLikeADesktopEntryDoesNotHoldUpTheStart) {
    ASSERT_EQ(mkfifo((dir / "tool.desktop").c_str(), 0600), 0);
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.GridCell(1, 0) = {dir / "tool.desktop", "FILE", "tool", {0, 0}, 0};
    WriteBoard(board);
    Start();  // hung here
    EXPECT_FALSE(dlg->gridButton(0)->icon().isNull());
}

// A screen reader hears the window's controls in Chinese, the tab bar's scroll arrows too.
TEST_F(MainWindowTest, NoControlIsNamedInEnglishByQt) {
    WriteBoard(DefaultBoard());
    Start();
    const QList<QToolButton*> arrows = dlg->tabBar()->findChildren<QToolButton*>();
    ASSERT_FALSE(arrows.isEmpty());
    for (const QToolButton* arrow : arrows) {
        EXPECT_FALSE(arrow->accessibleName().startsWith("Scroll")) << arrow->accessibleName().toStdString();
        EXPECT_TRUE(arrow->accessibleName().endsWith("滚动标签")) << arrow->accessibleName().toStdString();
    }
}

// A cell's raised frame follows the pointer: a page switch, a menu or a dialog
// (which take the pointer, so no cell hears it leave) leave no stale frames.
TEST_F(MainWindowTest, NoCellKeepsAHoverFrameThePointerLeftWhileAMenuOrAPageSwitchHadIt) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    WriteBoard(board);
    Start();
    dlg->show();
    const auto framed = [&] {
        int n = 0;
        for (int slot = 0; slot < kSlotsPerPage; ++slot) n += dlg->gridButton(slot)->hovering();
        for (int row = 0; row < 12; ++row) n += dlg->functionRowButton(row)->hovering();
        return n;
    };
    for (int slot : {0, 5, 13}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(dlg->gridButton(slot), &enter);  // lit; the leave never comes
    }
    ASSERT_EQ(framed(), 3);
    QCursor::setPos(dlg->mapToGlobal(QPoint(-50, -50)));  // the pointer is nowhere near a cell
    Key(dlg->gridButton(0), Qt::Key_2);
    EXPECT_EQ(framed(), 0) << "after a page switch";

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(dlg->gridButton(9), &enter);
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), dlg->gridButton(7)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dlg->gridButton(7), &menuKey);  // the cell menu of another cell, opened and closed
    EXPECT_EQ(framed(), 0) << "after a menu";
}

TEST_F(MainWindowTest, AHugePageTitleIsShownCutAndKeptWhole) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    for (int i = 0; i < 300000; ++i) board.pageTitles[0] += "标";
    WriteBoard(board);
    QElapsedTimer took;
    took.start();
    Start();
    EXPECT_LT(took.elapsed(), 5000);  // it took a minute
    EXPECT_EQ(dlg->tabBar()->tabText(0).size(), 64);
    EXPECT_TRUE(dlg->tabBar()->tabText(0).startsWith("1-标标"));
    EXPECT_EQ(core->board().pageTitles[0].size(), 900000u);  // the file's title stays whole
}

class NoApplications : public ApplicationsPort {
public:
    std::vector<InstalledApp> InstalledApplications() override { return {}; }
};

// Holds each reading until the test lets it go, and counts them.
class HeldApplications : public ApplicationsPort {
public:
    std::vector<InstalledApp> InstalledApplications() override {
        std::unique_lock lock(mutex_);
        ++readings_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_ >= readings_; });
        return {{"应用" + std::to_string(readings_), "App", "/apps/a.desktop", "true", ""}};
    }
    int readings() {
        std::lock_guard lock(mutex_);
        return readings_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int readings_ = 0, released_ = 0;
};

// Applications installed while a reading (and its icons' drawing) is under way are read once it ends.
TEST_F(MainWindowTest, AFolderChangeDuringAReadingIsReadAfterIt) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    WriteBoard(board);
    Start();
    std::filesystem::create_directories(dir / "data/applications");
    HeldApplications applications;
    BackgroundServices services(*core, applications);
    // Whatever fails below, no reading is left held when the services wait for it.
    struct LetGo {
        HeldApplications& held;
        ~LetGo() {
            for (int i = 0; i < 4; ++i) held.Release();
        }
    } letGo{applications};
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    services.StartApplicationIndex();
    ASSERT_TRUE(waitFor([&] { return applications.readings() == 1; }));
    WriteText(dir / "data/applications/new.desktop", "[Desktop Entry]\nType=Application\nName=New\nExec=true\n");
    QTest::qWait(1500);  // the change has settled; the first reading still holds the task
    EXPECT_EQ(applications.readings(), 1);
    applications.Release();
    EXPECT_TRUE(waitFor([&] { return applications.readings() == 2; })) << "the change was not read after the reading";
    applications.Release();
    EXPECT_TRUE(waitFor([&] { return core->Find("应用2").size() == 1; }));
}

TEST_F(MainWindowTest, AUserAskingForAnUpdateCheckWhileTheBackgroundOneRunsGetsItsAnswer) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    WriteBoard(board);
    Start();
    messages.answers = {false};
    NoApplications applications;
    BackgroundServices services(*core, applications);
    services.StartUpdateCheck(true);   // the weekly check, which answers only when there is news
    services.StartUpdateCheck(false);  // 检查更新 meanwhile: the same check, answered as the user's
    QElapsedTimer waited;
    waited.start();
    while (messages.asked.empty() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(messages.asked, std::vector<std::string>{"更新检查失败，要去官网瞅瞅吗？"});
}

TEST_F(MainWindowTest, OptionBoxesAreSavedWhenClicked) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    WriteBoard(board);
    Start();
    dlg->findChild<QCheckBox*>("taskbarBox")->click();
    dlg->findChild<QCheckBox*>("centredBox")->click();
    Board saved = DefaultBoard();
    ASSERT_TRUE(BoardFile::Read(dir / "shortcuts.xml", saved).result.ok);
    EXPECT_FALSE(saved.options.minimizeInTaskbar);
    EXPECT_TRUE(saved.options.keepCentred);
}


namespace {
// A cell opened puts the window away and the call-up brings it back at once;
// the window manager's word that the keyboard left the hidden window comes
// only then. It speaks of the hide, so the window stays.
TEST_F(MainWindowTest, AnActiveWindowReportOfTheHideArrivingAfterTheCallUpLeavesTheWindowUp) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.options.minimizeInTaskbar = false;
    board.GridCell(1, 0) = {"page1/q", "FILE", "q", {0, 0}, 0};
    WriteBoard(board);
    Start();
    dlg->placement().FollowActiveWindow();
    const auto ours = static_cast<quint32>(dlg->winId());
    dlg->placement().ActiveWindowChanged(ours);
    Key(dlg->gridButton(3), Qt::Key_Q);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"page1/q"});
    EXPECT_FALSE(dlg->isVisible());
    core->ToggleWindow();
    ASSERT_TRUE(dlg->isVisible());
    const quint32 another = 0x5a5a5a;  // a window of another program
    dlg->placement().ActiveWindowChanged(another);  // late: the keyboard left the window when it was hidden
    dlg->placement().ActiveWindowChanged(0);
    EXPECT_TRUE(dlg->isVisible());
    // Once the window manager has given it the keyboard, losing it puts the window away as ever.
    dlg->placement().ActiveWindowChanged(ours);
    dlg->placement().ActiveWindowChanged(another);
    EXPECT_FALSE(dlg->isVisible());

    // None after ours: through XWayland a native Wayland program has the keyboard. Our own
    // window coming up within a moment (a dialog mapping) is no leaving; none coming up is.
    core->ToggleWindow();
    dlg->placement().ActiveWindowChanged(ours);
    dlg->placement().ActiveWindowChanged(0);
    dlg->placement().ActiveWindowChanged(ours);
    QTest::qWait(300);
    EXPECT_TRUE(dlg->isVisible());
    dlg->placement().ActiveWindowChanged(0);
    QApplication::setActiveWindow(nullptr);  // as the X server's focus leaving our windows tells Qt
    EXPECT_TRUE(dlg->isVisible());  // not at once
    QTest::qWait(300);
    EXPECT_FALSE(dlg->isVisible());
}

}  // namespace

// The start in its steps: the page is drawn with only the call-up hotkey
// held; a request of another start waits for the controls; completing takes
// the cells' hotkeys once and begins watching for hand edits.
TEST_F(MainWindowTest, TheStartDrawsThePageFirstAndCompletesOnce) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.options.minimizeInTaskbar = false;  // put away means hidden
    board.functionRow[0] = {"/bin/true", "FILE", "工具", {78, 6}, 1000};
    board.callUpHotkey = {0x41, 0x03};
    WriteBoard(board);
    autostart.emplace();
    NoApplications applications;
    core = std::make_unique<Launcher>(LauncherPorts{messages, opener, hotkeys, *autostart, oldEntries, clock, downloads, disk},
                                      dir / "varnholm", dir.path().string());
    dlg = std::make_unique<MainWindow>(*core, MainWindow::Build::FrameFirst);
    core->ShowIn(dlg->placement(), *dlg);
    StartSequence start(*core, *dlg, applications, dir.path().string());

    start.Receive({Request::Kind::Hide, {}, {}, {}});  // before the window exists: it waits
    start.ShowWindow();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle().toStdString(), Caption("界面呼出热键: SHIFT+CTRL+A"));
    EXPECT_EQ(dlg->functionRowButton(0)->text(), "工具");
    EXPECT_EQ(hotkeys.held.size(), 1u) << "only the call-up hotkey before the first paint";
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg->isVisible()) << "the waiting request was carried out once the controls existed";

    ASSERT_TRUE(start.Complete());
    EXPECT_EQ(hotkeys.held.size(), 2u);
    EXPECT_EQ(hotkeys.held.count(1000), 1u);
    // Qt's own texts are Chinese from here on, those its translation lacks too (the file dialog's "Folder").
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QString::fromStdString(dir.path().string()))), "文件夹");
    const std::size_t calls = hotkeys.calls.size();
    EXPECT_TRUE(start.Complete());
    EXPECT_EQ(hotkeys.calls.size(), calls) << "a second completion does nothing";

    board.functionRow[0].title = "改过";
    WriteBoard(board);  // a hand edit, replacing the file by a rename
    QElapsedTimer waited;
    waited.start();
    while (dlg->functionRowButton(0)->text() != "改过" && waited.elapsed() < 3000) QTest::qWait(20);
    EXPECT_EQ(dlg->functionRowButton(0)->text(), "改过");
}

TEST_F(MainWindowTest, AFindRowDraggedOntoACellPutsWhatItOpensThere) {
    WriteText(dir / "calc.desktop", "[Desktop Entry]\nType=Application\nName=Pocket Calculator\nName[zh_CN]=计算器\nExec=true\n");
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.GridCell(1, 0) = {"https://example.org/", "SITE", "计算网站", {0, 0}, 0};
    WriteBoard(board);
    Start();
    core->SetApplicationEntries(FindCore::ApplicationEntries({{"计算器", "Pocket Calculator", dir / "calc.desktop", "true", ""}}));
    Key(dlg->gridButton(3), Qt::Key_Tab);
    dlg->searchEdit()->setText("计算");
    QListWidget* list = dlg->findList();
    ASSERT_TRUE(list && list->count() == 2);

    // What a drag of each row carries: the application's .desktop file; nothing for a web address.
    std::map<QString, QMimeData*> carried;
    for (int row = 0; row < list->count(); ++row)
        carried[list->item(row)->text().section(' ', 0, 0)] = list->model()->mimeData({list->model()->index(row, 0)});
    ASSERT_TRUE(carried["计算器"]);
    EXPECT_EQ(carried["计算器"]->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(dir / "calc.desktop"))});
    EXPECT_EQ(carried["计算网站"], nullptr);

    // Dropped on an empty cell: the application under its name, as 添加应用程序 puts it.
    CellButton* target = dlg->gridButton(5);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, carried["计算器"], Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, carried["计算器"], Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(core->board().GridCell(1, 5).path, dir / "calc.desktop");
    EXPECT_EQ(core->board().GridCell(1, 5).title, "计算器");
    EXPECT_EQ(target->text(), "计算器");
    delete carried["计算器"];
}

// The applications' icons drawn by the program beside the launcher reach the rows, a
// new drawing replaces the old, and a name it was not given is drawn here as before.
TEST_F(MainWindowTest, FindRowsShowTheApplicationIconsDrawnForThem) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    WriteBoard(board);
    Start();
    IconThemeFolder theme;
    core->SetApplicationEntries(FindCore::ApplicationEntries({{"红方块", "Red Square", "/apps/red.desktop", "true", "red-square"},
                                                               {"蓝方块", "Blue Square", "/apps/blue.desktop", "true", theme.dir / "blue.xpm"},
                                                               {"无图标", "No Icon", "/apps/none.desktop", "true", "no-such-icon"}}));
    const auto rowColour = [&](const QString& typed) -> QRgb {
        dlg->searchEdit()->clear();
        dlg->searchEdit()->setText(typed);
        QListWidget* list = dlg->findList();
        if (!list || list->count() != 1) return 0;
        const QIcon icon = list->item(0)->icon();
        return icon.isNull() ? 0 : icon.pixmap(16, 16).toImage().pixel(8, 8);
    };
    Key(dlg->gridButton(3), Qt::Key_Tab);
    dlg->SetDrawnIcons(DrawnIcons::Draw(VARNHOLM_PROGRAM, theme.Request({"red-square", theme.dir / "blue.xpm", "no-such-icon"}),
                                        dir.path().string()));
    EXPECT_EQ(rowColour("红方块"), qRgb(255, 0, 0));
    EXPECT_EQ(rowColour("蓝方块"), qRgb(0, 0, 255));
    EXPECT_EQ(rowColour("无图标"), 0u);
    EXPECT_EQ(rowColour("红方块"), qRgb(255, 0, 0)) << "the kept icon still holds its pixels";

    // The theme changed its red square to green, and the applications were read again.
    WriteText(theme.dir / "icons/Test/16x16/apps/red-square.svg", SquareSvg("#00FF00"));
    dlg->SetDrawnIcons(DrawnIcons::Draw(VARNHOLM_PROGRAM, theme.Request({"red-square"}), dir.path().string()));
    EXPECT_EQ(rowColour("红方块"), qRgb(0, 255, 0));
    // The file is not in the new drawing: the list loads it itself.
    EXPECT_EQ(rowColour("蓝方块"), qRgb(0, 0, 255));
}
