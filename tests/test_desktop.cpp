/*
 * Checks how the launcher meets the desktop around it: what kind of thing a target is and which
 * command opens it, how a program is started, where the data folder and the buttons go, the
 * autostart entry, and what happens to a file that can't be read. Much of it runs against real
 * files, scripts and processes in temporary folders. The start test lets a script report on its
 * own environment through a file, and the test waits for that file before reading it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "BoardTestSupport.h"
#include "app/StartupRules.h"
#include "app/UnreadableFile.h"
#include "desktop/Autostart.h"
#include "platform/linux/DesktopOpener.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

// Polls up to 200 times with 10 ms between tries, so it gives up after about two seconds. An empty
// file doesn't count as written yet.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The interpreter line and the execute permission are both needed for the file to be started
// directly as a program.
void WriteScript(const std::string& path, const std::string& body) {
    WriteText(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(DesktopOpener, ClassifiesTargets) {
    TempDir dir;
    WriteScript(dir / "tool", "true\n");
    WriteText(dir / "notes.txt", "x");
    WriteText(dir / "app.desktop", "[Desktop Entry]\n");
    WriteText(dir / "report.pdf", "%PDF-1.4");
    // The execute bit alone must not turn a document into a program, so this file still goes to
    // the default handler, unlike the script and the copied binary.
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
    // The target stays one element of the argument list, with its spaces and semicolon, so it is
    // neither split nor read as shell text. In the same way "tool --with args" above is looked up
    // as one path.
    EXPECT_EQ(OpenCommand(TargetKind::DefaultHandler, "a b; rm -rf ~"), (std::vector<std::string>{"xdg-open", "a b; rm -rf ~"}));
    EXPECT_EQ(OpenCommand(TargetKind::DesktopEntry, "/x.desktop"), (std::vector<std::string>{"gio", "launch", "/x.desktop"}));
}

TEST(DesktopOpener, StartsDetachedWithoutOurSessionVariablesAndLeavesNoChild) {
    TempDir dir;
    const std::string out = dir / "out";
    // The report goes to a temporary name first and is then renamed, so the waiting test can't
    // read it half written.
    WriteScript(dir / "with space", "echo \"$#|$DESKTOP_AUTOSTART_ID|$QT_QPA_PLATFORM|$KEEP_ME|$(ps -o sid= -p $$)\" > '" +
                                        out + ".tmp' && mv '" + out + ".tmp' '" + out + "'\n");
    setenv("DESKTOP_AUTOSTART_ID", "ours", 1);
    setenv("KEEP_ME", "kept", 1);
    DesktopOpener opener;
    opener.Open(dir / "with space");
    // Cleared only after the start, so that a missing value in the child is the opener's doing.
    unsetenv("DESKTOP_AUTOSTART_ID");
    ASSERT_TRUE(WaitForFile(out));
    const std::string line = ReadText(out);
    // Zero arguments shows that the path with a space arrived as one program name. The two empty
    // fields are the removed variables, while KEEP_ME got through.
    EXPECT_EQ(line.substr(0, line.rfind('|')), "0|||kept");
    EXPECT_NE(std::stoi(line.substr(line.rfind('|') + 1)), getsid(0)) << "the child runs in a session of its own";
    // With children still around, waitpid would return 0 or a process id. -1 with ECHILD means
    // there are none, and errno has to be read before another call can change it.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child of ours is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartupRules, DataFolderBesideTheExecutableOrInTheConfigFolder) {
    EXPECT_EQ(ChooseDataFolder("/opt/ombrel/varnholm", true, "/x", "/home/u"), "/opt/ombrel");
    EXPECT_EQ(ChooseDataFolder("/usr/bin/varnholm", false, "/home/u/cfg", "/home/u"), "/home/u/cfg/Varnholm");
    EXPECT_EQ(ChooseDataFolder("/usr/bin/varnholm", false, "", "/home/u"), "/home/u/.config/Varnholm");
    // A configuration path that isn't absolute is treated as if it were not set.
    EXPECT_EQ(ChooseDataFolder("/usr/bin/varnholm", false, "relative", "/home/u"), "/home/u/.config/Varnholm");
}

TEST(StartupRules, ButtonsFollowTheKeyboardRows) {
    const auto row = FunctionRowRects(845, 369);
    EXPECT_EQ(row[0], (Rect{2, 40, 72, 113}));
    // Keys are 70 wide and start at 2, so the twelfth begins at 2 + 11 * 70 = 772.
    EXPECT_EQ(row[11], (Rect{772, 40, 842, 113}));

    const auto grid = GridRects(845, 238);
    EXPECT_EQ(grid[0], (Rect{2, 25, 72, 96}));      // Q
    EXPECT_EQ(grid[12], (Rect{2, 96, 72, 167}));    // A
    EXPECT_EQ(grid[24], (Rect{72, 167, 142, 238}));  // Z starts one key to the right
    // The last row starts at 72 and holds ten keys, so its last one begins at 72 + 9 * 70 = 702.
    EXPECT_EQ(grid[33], (Rect{702, 167, 772, 238})); // / ends one key short
}

TEST(Autostart, EntryQuotesThePathAndIsFoundAfterCreation) {
    TempDir dir;
    const std::string entry = AutostartEntryPath((dir / "cfg"), "/home/u");
    EXPECT_EQ(entry, dir / "cfg/autostart/Varnholm.desktop");
    EXPECT_EQ(AutostartEntryPath("", "/home/u"), "/home/u/.config/autostart/Varnholm.desktop");
    EXPECT_FALSE(QueryAutostartEntry(entry));
    ASSERT_TRUE(CreateAutostartEntry(entry, "/opt/my apps/100%$x\"y\\z").ok);
    EXPECT_TRUE(QueryAutostartEntry(entry));
    const std::string text = ReadText(entry);
    // Two layers of escaping meet here. Quoting the argument turns $ into \$, and the desktop
    // file's string rules then double each backslash, giving \\$. A backslash in the path
    // therefore ends up as four, and % is doubled because it introduces a field code.
    EXPECT_NE(text.find("\nExec=\"/opt/my apps/100%%\\\\$x\\\\\"y\\\\\\\\z\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("X-GNOME-Autostart-Delay="), std::string::npos);
}

TEST(UnreadableFile, IsMovedAsideUnderAFreeName) {
    TempDir dir;
    const std::string path = dir / "shortcuts.xml";
    const std::time_t when = 1797235200;  // any fixed moment
    WriteText(path, "<broken");
    // Both calls get the same time, so the second one wants a name that is already taken. It must
    // add "-2" and leave the first copy as it is.
    const std::string first = SetAsideUnreadableFile(path, when);
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(first), "<broken");
    EXPECT_EQ(first.rfind(path + ".unreadable-", 0), 0u);

    WriteText(path, "<broken again");
    const std::string second = SetAsideUnreadableFile(path, when);
    EXPECT_EQ(second, first + "-2");
    EXPECT_EQ(ReadText(first), "<broken");
    // When there is no file to move, the result is an empty string.
    EXPECT_EQ(SetAsideUnreadableFile(dir / "missing.xml", when), "");
}
