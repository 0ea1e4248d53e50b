// Opening targets as the desktop does: the kind of a target and a detached start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "BoardTestSupport.h"
#include "desktop/DesktopEntry.h"
#include "platform/linux/CurlDownload.h"
#include "platform/linux/DesktopOpener.h"
#include "platform/linux/XfceHelpers.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

// Polls for up to 200 × 10 ms, about two seconds. The size is checked as well because a shell
// creates the target of ">" before the command has written to it, so existence alone could be seen
// too early.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The kernel runs a text file directly only with both the "#!" line and an execute bit, so the
// helper supplies the two together.
void WriteScript(const std::string& path, const std::string& body) {
    WriteText(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

// Variables a test sets, given back as they were (unset again where they were unset), however it ends.
class SavedVariables {
public:
    explicit SavedVariables(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            const char* value = getenv(name.c_str());
            values_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedVariables() {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (values_[i]) setenv(names_[i].c_str(), values_[i]->c_str(), 1);
            else unsetenv(names_[i].c_str());
        }
    }
    const std::optional<std::string>& operator[](std::size_t i) const { return values_[i]; }

private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> values_;
};

}  // namespace

// The execute bit alone does not decide the kind: the PDF carries 0755 like the script but goes to
// its handler. A target is taken as one whole path, so "tool --with args" is a missing file and
// not the tool with arguments.
TEST(DesktopOpener, ClassifiesTargets) {
    TempDir dir;
    WriteScript(dir / "tool", "true\n");
    WriteText(dir / "notes.txt", "x");
    WriteText(dir / "app.desktop", "[Desktop Entry]\n");
    WriteText(dir / "report.pdf", "%PDF-1.4");
    chmod((dir / "report.pdf").c_str(), 0755);  // as on a FAT stick
    std::filesystem::copy_file("/bin/true", dir / "binary");
    struct Case { std::string target; TargetKind kind; };
    const Case cases[] = {
        {"", TargetKind::Nothing},
        {dir / "tool", TargetKind::Executable},
        {dir / "notes.txt", TargetKind::DefaultHandler},
        {dir / "report.pdf", TargetKind::DefaultHandler},
        {dir / "binary", TargetKind::Executable},
        {dir / "app.desktop", TargetKind::DesktopEntry},
        {dir.path().string(), TargetKind::DefaultHandler},
        {"https://example.org/", TargetKind::DefaultHandler},
        {dir / "tool --with args", TargetKind::DefaultHandler},
        {dir / "missing", TargetKind::DefaultHandler},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyTarget(c.target), c.kind) << c.target;
    // The command is a list of arguments, not a shell line, so the semicolon and the blanks stay
    // inside one element.
    EXPECT_EQ(OpenCommand(TargetKind::DefaultHandler, "a b; rm -rf ~"), (std::vector<std::string>{"xdg-open", "a b; rm -rf ~"}));
    EXPECT_EQ(OpenCommand(TargetKind::DesktopEntry, "/x.desktop"), (std::vector<std::string>{"gio", "launch", "/x.desktop"}));
    // Nothing reaches a helper as an option.
    EXPECT_EQ(OpenCommand(TargetKind::DefaultHandler, "--help"), (std::vector<std::string>{"xdg-open", "./--help"}));
    EXPECT_EQ(OpenCommand(TargetKind::DesktopEntry, "-x.desktop"), (std::vector<std::string>{"gio", "launch", "./-x.desktop"}));
    EXPECT_EQ(OpenCommand(TargetKind::Executable, "-run"), (std::vector<std::string>{"./-run"}));
}

TEST(DesktopOpener, StartsDetachedWithoutOurSessionVariablesAndLeavesNoChild) {
    TempDir dir;
    const std::string out = dir / "out";
    // The script records its argument count, three variables and its session id. It writes to a
    // side file and renames it, so WaitForFile cannot find a half-written line.
    WriteScript(dir / "with space", "echo \"$#|$DESKTOP_AUTOSTART_ID|$QT_QPA_PLATFORM|$KEEP_ME|$(ps -o sid= -p $$)\" > '" +
                                        out + ".tmp' && mv '" + out + ".tmp' '" + out + "'\n");
    setenv("DESKTOP_AUTOSTART_ID", "ours", 1);
    setenv("KEEP_ME", "kept", 1);
    DesktopOpener opener;
    opener.Open(dir / "with space");
    unsetenv("DESKTOP_AUTOSTART_ID");
    ASSERT_TRUE(WaitForFile(out));
    const std::string line = ReadText(out);
    // The session id follows the last "|". What precedes it, "0|||kept", reads as no arguments
    // although the path holds a blank, two empty session variables, and an ordinary variable
    // passed through.
    EXPECT_EQ(line.substr(0, line.rfind('|')), "0|||kept");
    EXPECT_NE(std::stoi(line.substr(line.rfind('|') + 1)), getsid(0)) << "the child runs in a session of its own";
    // With WNOHANG, waitpid returns 0 for a child still running and a pid for one that has ended
    // unreaped. Only -1 with ECHILD means there is no child at all, and errno has to be read
    // before another call can change it.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child of ours is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

TEST(DesktopOpener, ARelativeTargetIsTheFileWhereTheLauncherRunsNeverOneOnPath) {
    TempDir here, elsewhere;
    // Both scripts are named "tool" and write to the same file, so its text tells which of the two
    // ran.
    WriteScript(here / "tool", "echo here > '" + (here / "ran") + "'\n");
    WriteScript(elsewhere / "tool", "echo path > '" + (here / "ran") + "'\n");
    // The value is copied into a string because the setenv below may invalidate the pointer getenv
    // returned.
    const std::string oldPath = getenv("PATH");
    // The other folder goes first on PATH, so a lookup by bare name would find the wrong script.
    setenv("PATH", (elsewhere.path().string() + ":" + oldPath).c_str(), 1);
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(here.path().c_str()), 0);
    EXPECT_EQ(AbsoluteTarget("tool"), here / "tool");
    EXPECT_EQ(AbsoluteTarget("www.example.com"), "www.example.com");  // no such file: left to the handler
    EXPECT_EQ(AbsoluteTarget("/abs/path"), "/abs/path");
    // The temporary opener is destroyed at the end of this statement, and by then it has opened
    // what was asked. The folder and PATH are put back only afterwards; restoring them earlier
    // could change what "tool" means.
    DesktopOpener().Open("tool");
    ASSERT_EQ(chdir(old), 0);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(WaitForFile(here / "ran"));
    EXPECT_EQ(ReadText(here / "ran"), "here\n");
}

TEST(DesktopOpener, OpeningManyTargetsReturnsAtOnceAndOpensEachOne) {
    TempDir dir;
    constexpr int kTargets = 100;
    // Each script appends one line to a shared file, so the number of line breaks is the number of
    // scripts that ran, in whatever order they finish.
    for (int i = 0; i < kTargets; ++i)
        WriteScript(dir / ("t" + std::to_string(i)), "echo " + std::to_string(i) + " >> '" + (dir / "ran") + "'\n");
    // The clock starts before the opener is built and is read before it goes away. The limit
    // therefore covers construction and the hundred Open calls, but not the wait in the
    // destructor.
    const auto started = std::chrono::steady_clock::now();
    {
        DesktopOpener opener;
        for (int i = 0; i < kTargets; ++i) opener.Open(dir / ("t" + std::to_string(i)));
        // A hundred launches in one minute's tick: the caller (the window's thread) is free at once,
        // where starting them one by one takes about a second.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    }  // going away, it opens what was asked for
    const auto lines = [&] {
        const std::string ran = ReadText(dir / "ran");
        return std::count(ran.begin(), ran.end(), '\n');
    };
    // The scripts run detached and may finish after the opener is gone, hence up to 100 × 50 ms of
    // polling. The count must then match exactly, so extra lines fail as well as missing ones.
    for (int i = 0; i < 100 && lines() < kTargets; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(lines(), kTargets);
}

TEST(DesktopOpener, AnAddressWithoutSchemeOpensInTheBrowser) {
    struct Case { const char* typed; const char* opened; };
    // A dotted host gets https, with or without a port, while a bare name needs a numeric port and
    // gets http. So "nas:5000/app?x=1" is an address but "host:port" is not. An existing scheme, a
    // blank, a leading dot or a plain number such as "1.2" leaves the text as typed.
    const Case cases[] = {
        {"www.example.com", "https://www.example.com"},
        {"example.org/path?q=1", "https://example.org/path?q=1"},
        {"intranet.local:8080/x", "https://intranet.local:8080/x"},
        {"http://example.com", "http://example.com"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"notes.txt", "https://notes.txt"},  // not a file here: taken for a host, as a browser would
        {"my file.txt", "my file.txt"},
        {"1.2", "1.2"},
        {"localhost:8080", "http://localhost:8080"},
        {"nas:5000/app?x=1", "http://nas:5000/app?x=1"},
        {"host:port", "host:port"},
        {"readme", "readme"},
        {".hidden", ".hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithWebScheme(c.typed), c.opened) << c.typed;
}

// Where xdg-open would open a path through GIO, or read mimeapps.list itself,
// GIO is asked directly; on XFCE with exo-open, exo-open is; where xdg-open
// hands the path to another desktop's own opener, it stays.
TEST(DesktopOpener, PathsOpenAsXdgOpenWouldOpenThemWithoutItsDetour) {
    using enum PathOpener;
    struct Case {
        std::vector<std::pair<std::string, std::string>> variables;
        bool exoOpen;
        PathOpener expected;
    };
    const std::vector<Case> cases = {
        {{{"XDG_CURRENT_DESKTOP", "GNOME"}}, false, Gio},
        {{{"XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"}}, true, Gio},
        {{{"XDG_CURRENT_DESKTOP", "X-Cinnamon"}}, false, Gio},
        {{{"XDG_CURRENT_DESKTOP", "MATE"}}, true, Gio},
        {{{"XDG_CURRENT_DESKTOP", "LXQt"}}, false, Gio},  // xdg-open's generic way
        {{{"XDG_CURRENT_DESKTOP", "XFCE"}}, false, Gio},
        {{{"XDG_CURRENT_DESKTOP", "XFCE"}}, true, Exo},
        {{{"XDG_CURRENT_DESKTOP", "KDE"}}, false, XdgOpen},
        {{{"XDG_CURRENT_DESKTOP", "LXDE"}}, false, XdgOpen},
        {{{"XDG_CURRENT_DESKTOP", "Deepin"}}, false, XdgOpen},
        {{{"XDG_CURRENT_DESKTOP", "ENLIGHTENMENT"}}, false, XdgOpen},
        {{}, false, Gio},  // openbox, i3, a bare X session: xdg-open reads mimeapps.list itself
        {{{"XDG_CURRENT_DESKTOP", "sway"}}, false, Gio},
        {{{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}, {"GNOME_DESKTOP_SESSION_ID", "this-is-deprecated"}}, true, Gio},
        {{{"KDE_FULL_SESSION", "true"}}, false, XdgOpen},
        {{{"DESKTOP", "Enlightenment-0.17"}}, false, XdgOpen},
        {{{"DESKTOP_SESSION", "LXDE"}}, false, XdgOpen},
        {{{"DESKTOP_SESSION", "xfce"}}, false, Gio},
        {{{"LXQT_SESSION_CONFIG", "session"}, {"DESKTOP_SESSION", "LXDE"}}, false, Gio},
    };
    for (const Case& c : cases) {
        const auto variable = [&c](const char* name) {
            for (const auto& [key, value] : c.variables)
                if (key == name) return value;
            return std::string();
        };
        std::string described;
        for (const auto& [key, value] : c.variables) described += key + "=" + value + " ";
        const auto noMarks = [] { return false; };
        EXPECT_EQ(PathOpenerFor(variable, c.exoOpen, noMarks, false), c.expected) << described << "exo-open " << c.exoOpen;
        EXPECT_EQ(PathOpenerFor(variable, c.exoOpen, noMarks, true), XdgOpen) << described << " in a sandbox";
    }
    // No desktop named: XFCE's marks on the root window mean exo-open, where it is installed.
    const auto none = [](const char*) { return std::string(); };
    int asked = 0;
    const auto marks = [&asked] { return ++asked, true; };
    EXPECT_EQ(PathOpenerFor(none, true, marks, false), Exo);
    EXPECT_EQ(PathOpenerFor(none, false, marks, false), Gio);
    EXPECT_EQ(PathOpenerFor(none, true, [] { return false; }, false), Gio);
    const auto gnome = [](const char* name) { return std::string(name == std::string("XDG_CURRENT_DESKTOP") ? "GNOME" : ""); };
    EXPECT_EQ(PathOpenerFor(gnome, true, marks, false), Gio);
    EXPECT_EQ(asked, 1);  // the root window is asked only when the answer hangs on it
    EXPECT_EQ(ExoOpenCommand("/home/u/a b"), (std::vector<std::string>{"exo-open", "/home/u/a b"}));
}

TEST(DesktopOpener, AFileOrFolderOpensWithGioOpenAndWithXdgOpenWhenGioKnowsNoHandler) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "a folder");
    WriteText(dir / "notes.txt", "n\n");
    WriteText(dir / "odd.nohandler", "n\n");
    // Stand-ins that write down how they were called, each line in one write (they run at once);
    // this gio knows no handler for ".nohandler".
    WriteScript(dir / "bin/gio", "line=$(printf '%s|' \"$@\"); printf '%s\\n' \"$line\" >> \"" + (dir / "gio.txt") +
                                     "\"\ncase \"$2\" in *.nohandler) exit 2;; esac\n");
    WriteScript(dir / "bin/xdg-open", "line=$(printf '%s|' \"$@\"); printf '%s\\n' \"$line\" >> \"" + (dir / "xdg.txt") + "\"\n");
    const SavedVariables saved({"PATH", "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                "XDG_DATA_DIRS"});
    // XFCE's settings and helpers are the test's own (none yet), whatever this machine has.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
        std::filesystem::create_directories(dir / name);
        setenv(name, (dir / name).c_str(), 1);
    }
    setenv("PATH", ((dir / "bin") + ":" + saved[0].value_or("/usr/bin:/bin")).c_str(), 1);
    const auto lines = [](const std::string& file) {
        std::vector<std::string> out;
        std::string text = std::filesystem::exists(file) ? ReadText(file) : "";
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(text.substr(at, end - at));
        return out;
    };
    const auto waitForLines = [&](const std::string& file, std::size_t count) {
        for (int i = 0; i < 300 && lines(file).size() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };

    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    {
        DesktopOpener opener;
        opener.Open(dir / "notes.txt");
        opener.Open(dir / "a folder");
        opener.Open(dir / "odd.nohandler");
    }
    waitForLines(dir / "gio.txt", 3);
    waitForLines(dir / "xdg.txt", 1);
    std::vector<std::string> gio = lines(dir / "gio.txt");
    std::sort(gio.begin(), gio.end());
    EXPECT_EQ(gio, (std::vector<std::string>{"open|" + (dir / "a folder") + "|", "open|" + (dir / "notes.txt") + "|",
                                             "open|" + (dir / "odd.nohandler") + "|"}));
    EXPECT_EQ(lines(dir / "xdg.txt"), std::vector<std::string>{(dir / "odd.nohandler") + "|"});

    // KDE's own opener is xdg-open's choice there: it is called as before, and gio not at all.
    std::filesystem::remove(dir / "gio.txt");
    std::filesystem::remove(dir / "xdg.txt");
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    {
        DesktopOpener opener;
        opener.Open(dir / "notes.txt");
    }
    waitForLines(dir / "xdg.txt", 1);
    EXPECT_EQ(lines(dir / "xdg.txt"), std::vector<std::string>{(dir / "notes.txt") + "|"});
    EXPECT_FALSE(std::filesystem::exists(dir / "gio.txt"));

    // XFCE with exo-open: a folder goes to exo-open itself, as xdg-open would end up running it
    // (XFCE's preferred file manager); a file to GIO's default handler, where exo-open hands it,
    // and to exo-open when GIO knows no handler for it; xdg-open gets nothing.
    std::filesystem::remove(dir / "gio.txt");
    std::filesystem::remove(dir / "xdg.txt");
    WriteScript(dir / "bin/exo-open", "line=$(printf '%s|' \"$@\"); printf '%s\\n' \"$line\" >> \"" + (dir / "exo.txt") + "\"\n");
    setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    {
        DesktopOpener opener;
        opener.Open(dir / "a folder");
        opener.Open(dir / "notes.txt");
        opener.Open(dir / "odd.nohandler");
    }
    waitForLines(dir / "gio.txt", 2);
    waitForLines(dir / "exo.txt", 2);
    gio = lines(dir / "gio.txt");
    std::sort(gio.begin(), gio.end());
    EXPECT_EQ(gio, (std::vector<std::string>{"open|" + (dir / "notes.txt") + "|", "open|" + (dir / "odd.nohandler") + "|"}));
    std::vector<std::string> exo = lines(dir / "exo.txt");
    std::sort(exo.begin(), exo.end());
    EXPECT_EQ(exo, (std::vector<std::string>{(dir / "a folder") + "|", (dir / "odd.nohandler") + "|"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg.txt"));

    // With a preferred file manager XFCE's helper file says how to start, the folder goes to it directly.
    std::filesystem::remove(dir / "exo.txt");
    std::filesystem::create_directories(dir / "XDG_CONFIG_HOME/xfce4");
    std::filesystem::create_directories(dir / "XDG_DATA_DIRS/xfce4/helpers");
    WriteText(dir / "XDG_CONFIG_HOME/xfce4/helpers.rc", "FileManager=myfm\n");
    WriteText(dir / "XDG_DATA_DIRS/xfce4/helpers/myfm.desktop",
              "[Desktop Entry]\nType=X-XFCE-Helper\nName=My FM\nX-XFCE-Binaries=myfm;\nX-XFCE-Category=FileManager\n"
              "X-XFCE-Commands=%B;\nX-XFCE-CommandsWithParameter=%B --browser \"%s\";\n");
    WriteScript(dir / "bin/myfm", "line=$(printf '%s|' \"$@\"); printf '%s\\n' \"$line\" >> \"" + (dir / "fm.txt") + "\"\n");
    {
        DesktopOpener opener;
        opener.Open(dir / "a folder");
    }
    waitForLines(dir / "fm.txt", 1);
    EXPECT_EQ(lines(dir / "fm.txt"), std::vector<std::string>{"--browser|" + FileUri(dir / "a folder") + "|"});
    EXPECT_FALSE(std::filesystem::exists(dir / "exo.txt"));

}

// A program named as people name it on the desktop they come from runs from
// the search path with its words as arguments, without a shell.
TEST(DesktopOpener, AProgramNamedByItsNameRunsFromTheSearchPath) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "other");
    WriteScript(dir / "bin/mytool", "");
    WriteText(dir / "other/notrun", "");  // not executable
    // The folder with the wanted program comes last, behind a relative entry and a folder holding
    // a file that cannot be executed, so the search has to go on past both.
    const std::string path = "relative:" + (dir / "other") + ":" + (dir / "bin");
    struct Case { std::string typed; std::vector<std::string> command; };
    // An empty command means the text does not name a program. Words are split at runs of blanks
    // and "~/" becomes the given home, but "a;b" and "$(x)" stay literal. A slash in the name or a
    // leading "-" rules out a search.
    const std::vector<Case> cases = {
        {"mytool", {(dir / "bin/mytool")}},
        {"mytool  ~/文档 a;b $(x)", {(dir / "bin/mytool"), "/home/u/文档", "a;b", "$(x)"}},
        {"notrun", {}}, {"nosuch arg", {}}, {"./mytool", {}}, {"bin/mytool", {}},
        {"localhost:8080", {}}, {"-mytool", {}}, {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramCommand(c.typed, path, "/home/u"), c.command) << c.typed;

    // The whole way: the opener runs it, its arguments whole.
    WriteScript(dir / "bin/recorder", "printf '%s|' \"$@\" > \"" + (dir / "out") + "\"\n");
    // getenv returns null when PATH is unset, and a std::string may not be built from null, hence
    // the fallback to empty text.
    const char* old = getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", ((dir / "bin") + ":" + saved).c_str(), 1);
    {
        // The block destroys the opener before PATH is restored, so the recorder is looked up
        // while its folder is still on the path.
        DesktopOpener opener;
        opener.Open("recorder one 'two three'");
    }
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(WaitForFile(dir / "out"));

    // What the modify dialog asks before a typed target is saved: opening it would do something.
    DesktopOpener judge;
    // PATH now holds the test's folder alone, so "thunar" below is unknown even on a machine that
    // has it installed.
    setenv("PATH", (dir / "bin").c_str(), 1);
    // An absolute path is understood even when nothing is there now, so a file on a removable
    // drive can still be saved as a target.
    for (const char* understood : {"mytool ~/x", "/etc/hosts", "/tmp", "https://example.org", "example.org/x",
                                   "localhost:8080", "mailto:a@example.org", "", "/media/stick/not-plugged-in.txt"})
        EXPECT_TRUE(judge.Understands(understood)) << understood;
    for (const char* not_understood : {"mytoool", "C:\\Program Files\\x.exe", "readme", "thunar ~/x"})
        EXPECT_FALSE(judge.Understands(not_understood)) << not_understood;
    setenv("PATH", saved.c_str(), 1);
    // Quotes have no meaning without a shell: 'two three' arrives as two words, each keeping its
    // apostrophe. The script's printf repeats its format per argument, so each "|" closes one.
    EXPECT_EQ(ReadText(dir / "out"), "one|'two|three'|");
}

TEST(DownloadAddress, PlainHttpOnlyToThisMachineAsLibcurlReadsTheAddress) {
    struct Case { const char* address; bool allowed; };
    // https is accepted for any host, http only for this machine. The host has to match as a
    // whole: "127.0.0.1.example.org" merely begins like the local address. An address with no host
    // is refused even with https.
    const Case cases[] = {
        {"https://varnholm.example.org/update/version.txt", true},
        {"HTTPS://example.org/v", true},
        {"http://127.0.0.1:8080/version.txt", true},
        {"http://localhost/v", true},
        {"http://[::1]:9/v", true},
        {"http://example.org/v", false},
        {"http://localhost:80@example.org/v", false},       // user "localhost", host example.org
        {"http://127.0.0.1.example.org/v", false},
        {"http://localhost.evil.net/v", false},
        {"ftp://127.0.0.1/v", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
        {"not an address", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AllowedDownloadAddress(c.address), c.allowed) << c.address;
}

// An entry whose Exec line is a program and its arguments starts as a desktop's launcher reads it;
// anything more is left to GIO.
TEST(DesktopEntryLaunch, PlainExecLinesAreReadAsTheFormatSaysAndTheRestIsLeftToGio) {
    struct Case { std::string exec; std::optional<std::vector<std::string>> argv; };
    using V = std::vector<std::string>;
    const std::vector<Case> cases = {
        {"xterm", V{"xterm"}},
        {"mousepad %U", V{"mousepad"}},
        {"thunar %F", V{"thunar"}},
        {"  prog   -a  %f  %u %d %D %n %N %v %m ", V{"prog", "-a"}},
        {"prog --entry %k", V{"prog", "--entry", "/apps/x.desktop"}},
        {"prog 100%% \"a b\"c \"\"", V{"prog", "100%", "a bc", ""}},
        {"prog \"say \\\\\"hi\\\\\" \\\\$HOME \\\\`x\\\\` \\\\\\\\\"", V{"prog", "say \"hi\" $HOME `x` \\"}},
        {"env LANG=C prog", V{"env", "LANG=C", "prog"}},
        {"prog\\sone", V{"prog", "one"}},  // \s is a space before the words are read
        {"/opt/app/bin/app --new-window", V{"/opt/app/bin/app", "--new-window"}},
        {"\"/opt/My App/app\" %U", V{"/opt/My App/app"}},
        {"%f prog", std::nullopt}, {"%k", std::nullopt},  // a code in the program's place
        {"prog %i", std::nullopt},              // the icon's name: GIO's to expand
        {"prog %c", std::nullopt},              // the translated name
        {"prog --file=%f", std::nullopt},       // a code inside a word
        {"prog \"%f\"", std::nullopt},         // a code inside quotes
        {"prog %x", std::nullopt}, {"prog %", std::nullopt},
        {"prog 'a b'", std::nullopt},           // quotes the format has not
        {"sh -c \"a; b\"", V{"sh", "-c", "a; b"}},
        {"prog a;b", std::nullopt}, {"prog $HOME", std::nullopt}, {"prog ~/x", std::nullopt},
        {"prog a|b", std::nullopt}, {"prog > out", std::nullopt}, {"prog `x`", std::nullopt},
        {"prog \"open", std::nullopt},          // a quote never closed
        {"prog \"a\\\\qb\"", std::nullopt},     // an escape quotes do not have
        {"prog \\q", std::nullopt},           // an escape the format's strings do not have
        {"prog\\tx", std::nullopt},           // a tab in the line
        {"%f", std::nullopt}, {"", std::nullopt}, {"\"\" x", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string content = "[Desktop Entry]\nType=Application\nName=X\nExec=" + c.exec + "\n";
        const std::optional<PlainLaunch> launch = PlainLaunchOf(content, "/apps/x.desktop");
        ASSERT_EQ(launch.has_value(), c.argv.has_value()) << c.exec;
        if (launch) {
            EXPECT_EQ(launch->argv, *c.argv) << c.exec;
        }
    }

    // What the rest of the entry says.
    struct Entry { std::string content; bool plain; std::string tryExec; };
    const std::vector<Entry> entries = {
        {"[Desktop Entry]\nType=Application\nExec=a\nTerminal=false\nDBusActivatable=false\nHidden=false\n", true, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nTryExec=a-bin\n", true, "a-bin"},
        {"# made by hand\n[Desktop Entry]\nType=Application\nExec=a\n\n[Desktop Action new]\nExec=b --new\n", true, ""},
        // What GLib's reader refuses to load, GIO refuses to start: so it goes to GIO, which says so.
        {"[Desktop Action new]\nExec=b --new\n[Desktop Entry]\nType=Application\nExec=a\n", false, ""},
        {"Type=Application\n[Desktop Entry]\nType=Application\nExec=a\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nnot a key\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a \xff\xfe\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nTerminal=true\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nTerminal=1\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nDBusActivatable=true\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nHidden=true\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nPath=/srv\n", false, ""},
        {"[Desktop Entry]\nType=Link\nURL=https://example.org\nExec=a\n", false, ""},
        {"[Desktop Entry]\nExec=a\n", false, ""},
        {"[Desktop Entry]\nType=Application\nName=No program\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\nExec=b\n", false, ""},
        {"[Desktop Entry]\nType=Application\nExec=a\n[Desktop Entry]\nExec=b\n", false, ""},
        {"[Desktop Action x]\nType=Application\nExec=a\n", false, ""},
    };
    for (const Entry& e : entries) {
        const std::optional<PlainLaunch> launch = PlainLaunchOf(e.content, "/apps/x.desktop");
        EXPECT_EQ(launch.has_value(), e.plain) << e.content;
        if (launch) {
            EXPECT_EQ(launch->tryExec, e.tryExec) << e.content;
        }
    }
}

// The whole way: a plain entry's program is started by the opener itself, found on the search path,
// its arguments whole; an entry that asks for more, or whose TryExec program is not there, goes to GIO.
TEST(DesktopEntryLaunch, APlainEntryStartsItsProgramAndTheRestGoThroughGio) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    WriteScript(dir / "bin/recorder", "printf '%s|' \"$@\" >> \"" + (dir / "direct.txt") + "\"; echo >> \"" +
                                          (dir / "direct.txt") + "\"\n");
    WriteScript(dir / "bin/gio", "line=$(printf '%s|' \"$@\"); printf '%s\\n' \"$line\" >> \"" + (dir / "gio.txt") + "\"\n");
    WriteText(dir / "bin/noshebang", "echo no interpreter named\n");
    chmod((dir / "bin/noshebang").c_str(), 0755);
    const std::string plain = dir / "plain.desktop", terminal = dir / "terminal.desktop", missing = dir / "missing.desktop",
                      unrunnable = dir / "unrunnable.desktop";
    WriteText(unrunnable, "[Desktop Entry]\nType=Application\nName=U\nExec=noshebang\n");
    WriteText(plain, "[Desktop Entry]\nType=Application\nName=P\nExec=recorder --from %k \"two words\" %U\nTryExec=recorder\n");
    WriteText(terminal, "[Desktop Entry]\nType=Application\nName=T\nExec=recorder t\nTerminal=true\n");
    WriteText(missing, "[Desktop Entry]\nType=Application\nName=M\nExec=recorder m\nTryExec=no-such-program\n");
    const SavedVariables saved({"PATH"});
    setenv("PATH", ((dir / "bin") + ":/usr/bin:/bin").c_str(), 1);  // absolute folders only, whatever the machine has
    const EntryCommand command = PlainEntryCommand(plain, dir / "bin");
    EXPECT_EQ(command.program, dir / "bin/recorder");
    EXPECT_EQ(command.argv, (std::vector<std::string>{"recorder", "--from", plain, "two words"})) << "argv[0] as written";
    EXPECT_TRUE(PlainEntryCommand(missing, dir / "bin").program.empty());
    // A relative folder on the search path is the home folder to GIO: it may hold another program of that name.
    for (const std::string& relative : {"bin:" + (dir / "bin"), (dir / "bin") + ":", ":" + (dir / "bin"), std::string()})
        EXPECT_TRUE(PlainEntryCommand(plain, relative).program.empty()) << relative;
    {
        DesktopOpener opener;
        opener.Open(plain);
        opener.Open(terminal);
        opener.Open(missing);
        opener.Open(unrunnable);  // no interpreter named: the direct start fails, GIO's way runs it with sh
    }
    const auto lines = [](const std::string& file, std::size_t count) {
        std::vector<std::string> out;
        for (int i = 0; i < 300; ++i) {
            out.clear();
            std::string text = std::filesystem::exists(file) ? ReadText(file) : "";
            for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                out.push_back(text.substr(at, end - at));
            if (out.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(lines(dir / "direct.txt", 1), (std::vector<std::string>{"--from|" + plain + "|two words|"}));
    EXPECT_EQ(lines(dir / "gio.txt", 3), (std::vector<std::string>{"launch|" + missing + "|", "launch|" + terminal + "|",
                                                                    "launch|" + unrunnable + "|"}));
}
