// Start-up decisions: the data folder, the button rectangles, a file set aside.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "app/StartupRules.h"
#include "app/UnreadableFile.h"

using namespace varnholm;
using namespace varnholm::testing;

// With the flag true, the executable's own folder wins and the two later paths play no part. With
// it false, the config path gets Varnholm appended, provided it is absolute; an empty or relative
// one falls back to .config under the home folder.
TEST(StartupRules, DataFolderBesideTheExecutableOrInTheConfigFolder) {
    EXPECT_EQ(ChooseDataFolder("/opt/ombrel/varnholm", true, "/x", "/home/u"), "/opt/ombrel");
    EXPECT_EQ(ChooseDataFolder("/usr/bin/varnholm", false, "/home/u/cfg", "/home/u"), "/home/u/cfg/Varnholm");
    EXPECT_EQ(ChooseDataFolder("/usr/bin/varnholm", false, "", "/home/u"), "/home/u/.config/Varnholm");
    EXPECT_EQ(ChooseDataFolder("/usr/bin/varnholm", false, "relative", "/home/u"), "/home/u/.config/Varnholm");
}

// A Rect reads left, top, right, bottom, and a key is 70 wide, so the twelfth function key runs
// from 2 + 11 * 70 = 772 to 842.
TEST(StartupRules, ButtonsFollowTheKeyboardRows) {
    const auto row = FunctionRowRects(845, 369);
    EXPECT_EQ(row[0], (Rect{2, 40, 72, 113}));
    EXPECT_EQ(row[11], (Rect{772, 40, 842, 113}));

    // Grid indexes run row by row: 0 to 11, 12 to 23, then a shorter last row from 24. Index 33 is
    // its tenth key, starting at 72 + 9 * 70 = 702.
    const auto grid = GridRects(845, 238);
    EXPECT_EQ(grid[0], (Rect{2, 25, 72, 96}));      // Q
    EXPECT_EQ(grid[12], (Rect{2, 96, 72, 167}));    // A
    EXPECT_EQ(grid[24], (Rect{72, 167, 142, 238}));  // Z starts one key to the right
    EXPECT_EQ(grid[33], (Rect{702, 167, 772, 238})); // / ends one key short
}

TEST(UnreadableFile, IsMovedAsideUnderAFreeName) {
    TempDir dir;
    const std::string path = dir / "shortcuts.xml";
    const std::time_t when = 1797235200;  // any fixed moment
    WriteText(path, "<broken");
    const std::string first = SetAsideUnreadableFile(path, when);
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(first), "<broken");
    // A prefix test only; the part made from the time is left open.
    EXPECT_EQ(first.rfind(path + ".unreadable-", 0), 0u);

    // The same moment asks for the same name, which is now taken, so a counter is added and the
    // first file survives.
    WriteText(path, "<broken again");
    const std::string second = SetAsideUnreadableFile(path, when);
    EXPECT_EQ(second, first + "-2");
    EXPECT_EQ(ReadText(first), "<broken");
    EXPECT_EQ(SetAsideUnreadableFile(dir / "missing.xml", when), "");
}

TEST(StartupRules, FilesBesideAReadOnlyCopyAreAdoptedOnceIntoThePerUserFolder) {
    TempDir exe, user;
    WriteText(exe / "shortcuts.xml", "<NewDataSet/>");
    std::filesystem::create_directory(exe.path() / "icons");
    WriteText(exe / "icons/Icon_1_0.ico", "icon");
    // This folder does not exist yet, so adopting has to create it.
    const std::string data = user / "Varnholm";
    EXPECT_TRUE(AdoptSettingsFiles(exe.path().string(), data));
    EXPECT_EQ(ReadText(data + "/shortcuts.xml"), "<NewDataSet/>");
    EXPECT_EQ(ReadText(data + "/icons/Icon_1_0.ico"), "icon");
    EXPECT_FALSE(std::filesystem::exists(data + "/timeExecutes.xml"));

    WriteText(exe / "shortcuts.xml", "<NewDataSet><changed/></NewDataSet>");
    EXPECT_FALSE(AdoptSettingsFiles(exe.path().string(), data));  // the user's own files are never replaced
    EXPECT_EQ(ReadText(data + "/shortcuts.xml"), "<NewDataSet/>");

    TempDir empty, other;
    EXPECT_FALSE(AdoptSettingsFiles(empty.path().string(), other / "Varnholm"));  // nothing to adopt
    // Source and target are one folder here, so there is nothing to copy.
    EXPECT_FALSE(AdoptSettingsFiles(exe.path().string(), exe.path().string()));
}
