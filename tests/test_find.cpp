// Find as you type: the ranking as a table of queries, the .desktop rules
// through fixture files, and the core's side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "CoreTestSupport.h"
#include "app/Launcher.h"
#include "find/FindAsYouType.h"
#include "find/FindHistory.h"
#include "platform/linux/GioApplications.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

// Tests the search from its parts up to the launcher: pinyin initials against ICU, Rank over
// entries made by hand, the installed applications and the lines they travel in, and the history
// that reorders results. CellEntry and App fill a Findable directly, so ranking needs neither a
// board nor a desktop. The launcher tests write shortcuts.xml into a temporary folder first, then
// call ShowIn and Start, and only then search. What they open, show or tell is caught by
// RecordingPorts. The tests that read .desktop files set the XDG variables for the whole process.
Findable CellEntry(const std::string& title, const std::string& path, int page, int slot) {
    Findable f;
    f.kind = Findable::Kind::Cell;
    f.title = title;
    f.target = path;
    f.fileName = FileNameOf(path);
    f.initials = PinyinInitials(title);
    f.button = {kGridGroup, slot};
    f.page = page;
    return f;
}

// The .desktop path is made from the executable's name: "/usr/bin/lowriter" gives
// "/usr/share/applications/lowriter.desktop". The executable's name is also kept as fileName,
// which is how "lowr" can find an entry. Button and page keep their defaults, since an application
// has no place on the board.
Findable App(const std::string& title, const std::string& exe) {
    Findable f;
    f.kind = Findable::Kind::Application;
    f.title = title;
    f.target = "/usr/share/applications/" + FileNameOf(exe) + ".desktop";
    f.fileName = FileNameOf(exe);
    f.initials = PinyinInitials(title);
    return f;
}

}  // namespace

TEST(FindAsYouType, PinyinInitialsOfChineseTitles) {
    EXPECT_EQ(PinyinInitials("文档"), "wd");
    // Digits are kept and the space is dropped.
    EXPECT_EQ(PinyinInitials("记事本 2"), "jsb2");
    EXPECT_EQ(PinyinInitials("plain"), "");  // nothing beyond the title itself
}

// The table made at build time says of every ideograph what ICU's transliterator says of it.
TEST(FindAsYouType, PinyinInitialsAreIcusHanLatinForEveryIdeograph) {
    // ICU functions return at once when the status they are given already holds an error, so it
    // has to start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    // Two steps in one: the first gives the reading with its tone mark, the second strips the
    // mark, so 文 becomes "wén", then "wen", and its initial is "w".
    std::unique_ptr<icu::Transliterator> han(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    ASSERT_TRUE(U_SUCCESS(status) && han);
    int differ = 0, letters = 0;
    // Both ends are included: 0x9FFF - 0x4E00 + 1 = 20992 code points.
    for (UChar32 code = 0x4E00; code <= 0x9FFF; ++code) {
        icu::UnicodeString one(code);
        han->transliterate(one);
        std::string latin;
        one.toUTF8String(latin);
        std::string expected;
        // Only the first byte of the reading counts, in lower case.
        if (!latin.empty()) expected += latin[0] >= 'A' && latin[0] <= 'Z' ? static_cast<char>(latin[0] - 'A' + 'a') : latin[0];
        std::string title;
        icu::UnicodeString(code).toUTF8String(title);
        const std::string got = PinyinInitials(title);
        // At most five differences are printed, but differ goes on counting, so the check after
        // the loop still reports the full number.
        if (got != expected && ++differ <= 5) ADD_FAILURE() << "U+" << std::hex << code << ": " << got << " not " << expected;
        letters += got.size() == 1 && got[0] >= 'a' && got[0] <= 'z';
    }
    EXPECT_EQ(differ, 0);
    // Without this, the test would also pass if both sides gave nothing for every character.
    EXPECT_GT(letters, 20000);  // nearly every one has a reading
}

TEST(FindAsYouType, RankingTable) {
    const std::vector<Findable> entries = {
        CellEntry("记事本", "/usr/bin/gedit", 1, 0),
        CellEntry("文档", "/home/me/文档", 7, 12),
        CellEntry("Firefox", "/usr/bin/firefox", 2, 3),
        App("Firefox", "/usr/bin/firefox-esr"),
        App("Files", "/usr/bin/nautilus"),
        App("LibreOffice Writer", "/usr/bin/lowriter"),
        App("火狐浏览器", "/usr/bin/firefox"),
    };
    // The title alone does not settle a case: "Firefox" is both a cell and an application, so the
    // kind is checked too.
    struct Case { const char* query; const char* first; Findable::Kind kind; };
    const Case cases[] = {
        {"fx", "Firefox", Findable::Kind::Cell},        // in order, not together; the cell beats the app
        {"FIREFOX", "Firefox", Findable::Kind::Cell},   // letter case does not matter
        {"wd", "文档", Findable::Kind::Cell},            // pinyin initials
        {"文档", "文档", Findable::Kind::Cell},
        {"gedit", "记事本", Findable::Kind::Cell},       // by the file name
        {"hhl", "火狐浏览器", Findable::Kind::Application},
        {"lowr", "LibreOffice Writer", Findable::Kind::Application},
        {"naut", "Files", Findable::Kind::Application},
    };
    for (const Case& c : cases) {
        const std::vector<Found> found = Rank(c.query, entries);
        // Stops the test before found[0] is read from an empty list.
        ASSERT_FALSE(found.empty()) << c.query;
        EXPECT_EQ(found[0].entry->title, c.first) << c.query;
        EXPECT_EQ(found[0].entry->kind, c.kind) << c.query;
    }
    EXPECT_TRUE(Rank("zzz", entries).empty());
    // An empty query finds nothing here, while FindApplications lists everything for it.
    EXPECT_TRUE(Rank("", entries).empty());
    // All 40 entries match "t" equally well, so only the limit can bring them down to 10.
    std::vector<Findable> many(40, App("Tool", "/usr/bin/tool"));
    EXPECT_EQ(Rank("t", many).size(), 10u);  // at most about ten
}

TEST(FindAsYouType, TheDesktopsApplicationsAsItsMenusShowThem) {
    TempDir home;
    // The folder is never created, so the user's own applications stay out of the list. GLib
    // remembers its data directories once asked, so the variables must be set before the first GIO
    // call.
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", VARNHOLM_TEST_DATA, 1);  // tests/data/applications
    // The OnlyShowIn and NotShowIn keys of .desktop files are judged against this name.
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    std::vector<std::string> names;
    // Only the fixtures are kept, whatever else GIO may list.
    for (const InstalledApp& app : GioApplications().InstalledApplications())
        if (app.desktopFile.find("-test.desktop") != std::string::npos) names.push_back(app.name);
    // The order is by bytes, so "Text" comes before the Chinese name.
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("Text Editor Test", "火狐测试浏览器"));  // Name[zh_CN] first
    const std::vector<std::string> folders = ApplicationFolders();
    // The user's folder comes first and the last of XDG_DATA_DIRS comes last, the order of
    // precedence in which a user's file hides a system one.
    EXPECT_EQ(folders.front(), home / "data/applications");
    EXPECT_EQ(folders.back(), std::string(VARNHOLM_TEST_DATA) + "/applications");
}

TEST(FindAsYouType, TheApplicationsListedForTheLauncherReadBackWhole) {
    // The fields are name, otherName, desktopFile, executable and icon. The values hold what could
    // be mistaken for the format itself: tabs, newlines, empty fields, a backslash right before
    // the end of a field, and a backslash followed by "n" that must not come back as a newline.
    const std::vector<InstalledApp> apps = {
        {"火狐浏览器", "Firefox", "/usr/share/applications/firefox.desktop", "/usr/bin/firefox", "firefox"},
        {"A\tB", "line one\nline two", "C:\\x\\y.desktop", "", "/icons/a b.png"},
        {"", "", "/e.desktop", "", ""},
        {"trailing\\", "\\t", "t\\n", "\t\n", "\\\\"},
    };
    const std::string lines = ApplicationLines(apps);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);  // one line each, whatever the names hold
    const std::vector<InstalledApp> back = ParseApplicationLines(lines);
    // The loop indexes back by the size of apps, so a shorter list has to end the test here.
    ASSERT_EQ(back.size(), apps.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
        EXPECT_EQ(back[i].name, apps[i].name) << i;
        EXPECT_EQ(back[i].otherName, apps[i].otherName) << i;
        EXPECT_EQ(back[i].desktopFile, apps[i].desktopFile) << i;
        EXPECT_EQ(back[i].executable, apps[i].executable) << i;
        EXPECT_EQ(back[i].icon, apps[i].icon) << i;
    }
    // A line cut short or of another kind is no application.
    EXPECT_EQ(ParseApplicationLines("a\tb\tc\n" + lines.substr(0, lines.find('\n') + 1) + "x\ty\tz\tw\tv\tu\n").size(), 1u);
}

// The launcher reads the list through its own program in another process: the same list GIO gives.
TEST(FindAsYouType, TheLaunchersOwnProgramListsWhatGioReads) {
#ifndef VARNHOLM_PROGRAM
    GTEST_SKIP() << "built without the launcher";
#else
    TempDir home;
    // The launcher's program runs as a child process and inherits these variables, so both sides
    // read the same folders.
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", VARNHOLM_TEST_DATA, 1);
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    // Joins all five fields into one line for each application and sorts the lines, so a
    // difference in any field shows but the order of listing does not matter.
    const auto described = [](const std::vector<InstalledApp>& apps) {
        std::vector<std::string> lines;
        for (const InstalledApp& a : apps)
            lines.push_back(a.name + "|" + a.otherName + "|" + a.desktopFile + "|" + a.executable + "|" + a.icon);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::vector<std::string> listed = described(ListedApplications(VARNHOLM_PROGRAM).InstalledApplications());
    EXPECT_EQ(listed, described(GioApplications().InstalledApplications()));
    // Two empty lists would be equal as well; finding both fixtures rules that out.
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const std::string& l) { return l.find("-test.desktop") != std::string::npos; }), 2);
    // A program that cannot be run, or ends badly, lists nothing.
    EXPECT_TRUE(ListedApplications("/nonexistent/varnholm").InstalledApplications().empty());
    EXPECT_TRUE(ListedApplications("/bin/false").InstalledApplications().empty());
#endif
}

TEST(FindAsYouType, TheCoreFindsCellsOfEveryPageAndOpensOrShowsThem) {
    TempDir dir;
    Board b = DefaultBoard();
    const std::string docs = dir / "文档";
    std::filesystem::create_directory(docs);
    b.GridCell(7, 12) = {docs, "FOLDER", "文档", {0, 0}, 0};
    // Index 4 of the function row is F5, the place expected below; slot 12 of page 7 is shown as
    // "7·A".
    b.functionRow[4] = {"/usr/bin/gedit", "FILE", "记事本", {0, 0}, 0};
    // The launcher is given only the folder, so the board reaches it through this file, which must
    // be there before Start.
    ASSERT_TRUE(BoardFile::Write(b, dir / "shortcuts.xml").ok);
    RecordingPorts ports;
    ports.autostart.exists = true;
    Launcher core(ports.Ports(), "/bin/true", dir.path().string());
    core.ShowIn(ports.window, ports.view);
    core.Start();
    // The test hands over the list itself, so the result does not depend on what is installed.
    core.SetApplications({{"网页浏览器", "Web Browser", "/usr/share/applications/browser.desktop", "/usr/bin/browser", "web"}});

    const std::vector<FoundItem> wd = core.Find("wd");
    ASSERT_FALSE(wd.empty());
    EXPECT_EQ(wd[0].title, "文档");
    EXPECT_EQ(wd[0].place, "7·A");
    EXPECT_EQ(core.Find("gedit")[0].place, "F5");
    // The query runs across the space in "Web Browser".
    const std::vector<FoundItem> web = core.Find("webbr");  // by the name in the session's language too
    ASSERT_FALSE(web.empty());
    EXPECT_EQ(web[0].title, "网页浏览器");
    EXPECT_EQ(web[0].place, "应用");
    // What a screen reader says for each row of the list.
    EXPECT_EQ(SpokenName(wd[0]), "文档 — 第 7 页 A");
    EXPECT_EQ(SpokenName(core.Find("gedit")[0]), "记事本 — F5");
    EXPECT_EQ(SpokenName(web[0]), "网页浏览器 — 应用");
    EXPECT_EQ(core.Find("wyllq")[0].title, "网页浏览器");  // and by the Chinese name's initials

    // Showing a cell turns to its page and flashes its button but opens nothing: the opener's list
    // below holds just the two OpenFound calls.
    core.ShowFound(wd[0]);
    EXPECT_EQ(ports.view.selectedTab, 7);
    EXPECT_THAT(ports.view.flashed, ElementsAre(ButtonRef{kGridGroup, 12}));
    core.OpenFound(wd[0]);
    // An application is opened by its .desktop file, not by its executable.
    core.OpenFound(web[0]);
    EXPECT_THAT(ports.opener.opened, ElementsAre(docs, "/usr/share/applications/browser.desktop"));
}

// 添加应用程序: the applications alone, all of them by name or the matches of
// what is typed (pinyin initials too), and the chosen one onto the menu's cell.
TEST(FindAsYouType, AnInstalledApplicationGoesOntoTheCellOfTheMenu) {
    TempDir dir;
    Board b = DefaultBoard();
    // A decoy: its title starts with the application's name, so its initials would match "wbbjq"
    // too.
    b.GridCell(1, 0) = {"/usr/bin/gedit", "FILE", "文本编辑器 cell", {0, 0}, 0};
    ASSERT_TRUE(BoardFile::Write(b, dir / "shortcuts.xml").ok);
    RecordingPorts ports;
    ports.autostart.exists = true;
    Launcher core(ports.Ports(), "/bin/true", dir.path().string());
    core.ShowIn(ports.window, ports.view);
    core.Start();
    core.SetApplications({{"终端", "Terminal", "/apps/terminal.desktop", "/usr/bin/xterm", "utilities-terminal"},
                          {"文本编辑器", "Text Editor", "/apps/editor.desktop", "/usr/bin/mousepad", "accessories-text-editor"},
                          {"Calculator", "", "/apps/calc.desktop", "/usr/bin/calc", "calc"}});
    std::vector<std::string> all;
    // The applications were handed over with 终端 first, so the order expected next comes from
    // sorting.
    for (const FoundItem& app : core.FindApplications("")) all.push_back(app.title);
    EXPECT_THAT(all, ElementsAre("Calculator", "文本编辑器", "终端"));
    const std::vector<FoundItem> editor = core.FindApplications("wbbjq");
    ASSERT_EQ(editor.size(), 1u) << "the cell of that name is no application";
    EXPECT_EQ(editor[0].target, "/apps/editor.desktop");
    EXPECT_TRUE(core.FindApplications("zzz").empty());

    // LinkApplication takes no cell; the one whose menu was opened last receives the application,
    // so this call must come first. Slot 5 is still empty.
    EXPECT_FALSE(core.OpenCellMenu({kGridGroup, 5}).cellInUse);
    core.LinkApplication(editor[0]);
    // Reads the board back from disk: the link has to be saved without any further call. The cell
    // gets the .desktop file as its path and lands on page 1, the page shown.
    Board saved = DefaultBoard();
    ASSERT_TRUE(BoardFile::Read(dir / "shortcuts.xml", saved).result.ok);
    EXPECT_EQ(saved.GridCell(1, 5).path, "/apps/editor.desktop");
    EXPECT_EQ(saved.GridCell(1, 5).title, "文本编辑器");
    EXPECT_EQ(saved.GridCell(1, 5).kind, CellKind::File);
}

TEST(FindHistory, OftenAndLatelyWeighMoreAndItsFileReadsBackBoundedAndForgiving) {
    // A fixed time keeps the weights independent of the clock.
    const std::time_t now = 1'700'000'000;
    FindHistory history;
    // Opened once, 30 days ago, against twice just now for the other: both count and age speak for
    // files.desktop.
    history.Record("fi", "/apps/firefox.desktop", now - 30 * 86400);
    history.Record("fi", "/apps/files.desktop", now);
    history.Record("fi", "/apps/files.desktop", now);
    EXPECT_GT(history.Weight("fi", "/apps/files.desktop", now), history.Weight("fi", "/apps/firefox.desktop", now));
    EXPECT_EQ(history.Weight("f", "/apps/files.desktop", now), 0) << "learnt for the text typed, not another";
    EXPECT_EQ(history.Weight("fi", "/apps/other.desktop", now), 0);
    history.Record("a\tb", "/x", now);  // cannot be kept in the file's lines: not kept
    history.Record("q", "/x\ny", now);
    // Two entries from five calls: the repeated pair is merged into one, and the two with a tab or
    // newline are dropped.
    EXPECT_EQ(history.size(), 2u);

    const FindHistory back = FindHistory::FromText(history.Text());
    EXPECT_EQ(back.Text(), history.Text());
    // A record is count, time, text and target, parted by tabs. After the good first line come a
    // line without fields, a negative count, a time that is no number, an empty text and a fifth
    // field; each is skipped alone, without losing the good one.
    const FindHistory broken = FindHistory::FromText("2\t1700000000\tfi\t/a\nnot a record\n-1\t5\tx\t/b\n3\tsoon\tx\t/c\n"
                                                     "1\t1700000000\t\t/d\n1\t1700000000\tfi\t/e\textra\n");
    EXPECT_EQ(broken.Text(), "2\t1700000000\tfi\t/a\n");
    // One byte over the limit, and the whole text counts for nothing.
    EXPECT_EQ(FindHistory::FromText(std::string(FindHistory::kLongestFile + 1, 'x')).size(), 0u);

    FindHistory full;
    // Each text is new and one second later than the last, so q0 is the oldest and q399 the newest
    // when entries have to go.
    for (int i = 0; i < 400; ++i) full.Record("q" + std::to_string(i), "/t", now + i);
    EXPECT_EQ(full.size(), FindHistory::kMostEntries);
    EXPECT_EQ(full.Weight("q0", "/t", now + 400), 0) << "the oldest went";
    EXPECT_GT(full.Weight("q399", "/t", now + 400), 0);
}

// The core puts what was opened for a text first the next time it is typed,
// across starts; a broken history file costs only the order.
TEST(FindAsYouType, WhatWasOpenedForATextComesFirstForItNextTime) {
    TempDir dir;
    Board b = DefaultBoard();
    b.GridCell(1, 0) = {"/usr/bin/firefox", "FILE", "Firefox", {0, 0}, 0};
    b.GridCell(1, 1) = {"/usr/bin/fish", "FILE", "Fish", {0, 0}, 0};
    ASSERT_TRUE(BoardFile::Write(b, dir / "shortcuts.xml").ok);
    // Ports and launcher are made anew in each pass and only the folder stays, so the second start
    // can know of the first only through files.
    for (int start = 0; start < 2; ++start) {
        RecordingPorts ports;
        ports.autostart.exists = true;
        Launcher core(ports.Ports(), "/bin/true", dir.path().string());
        core.ShowIn(ports.window, ports.view);
        core.Start();
        const std::vector<FoundItem> found = core.Find("fi");
        ASSERT_EQ(found.size(), 2u);
        if (start == 0) {
            EXPECT_EQ(found[0].title, "Firefox");
            // Opening a result records it for the text last searched, here "fi".
            core.OpenFound(found[1]);  // Fish, the second row
        } else {
            EXPECT_EQ(found[0].title, "Fish") << "learnt at the first start";
            // Nothing was opened for "f", so the order is the one from before anything was learnt.
            EXPECT_EQ(core.Find("f")[0].title, "Firefox") << "another text keeps its own order";
        }
    }
    // Replaces the history learnt above with control bytes and a line of nothing but tabs.
    WriteText(dir / ".find-history", std::string("\x01\x02 garbage\n\t\t\t\n", 14));
    RecordingPorts ports;
    ports.autostart.exists = true;
    Launcher core(ports.Ports(), "/bin/true", dir.path().string());
    core.ShowIn(ports.window, ports.view);
    core.Start();
    // With no usable record the order is that of the first start again, and the user is told
    // nothing about the file.
    EXPECT_EQ(core.Find("fi")[0].title, "Firefox");
    EXPECT_TRUE(ports.messages.told.empty());
}
