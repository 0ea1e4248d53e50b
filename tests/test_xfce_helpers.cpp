#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "platform/linux/XfceHelpers.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

// A user's and a system's settings and data folders, and a search path with two programs.
struct XfceFolders {
    TempDir dir;
    XfcePlaces places;
    XfceFolders() {
        for (const char* sub : {"home-config/xfce4", "etc/xfce4", "home-data/xfce4/helpers", "share/xfce4/helpers", "bin"})
            std::filesystem::create_directories(dir / sub);
        for (const char* program : {"thunar", "pcmanfm"}) {
            WriteText(dir.path() / "bin" / program, "#!/bin/sh\n");
            chmod((dir.path() / "bin" / program).c_str(), 0755);
        }
        places = {dir / "home-config", dir / "etc", dir / "home-data", dir / "nowhere:" + (dir / "share"),
                  "relative:" + (dir / "bin")};
        WriteText(dir / "etc/xfce4/helpers.rc", "# system default\nWebBrowser=firefox\nFileManager=thunar\n");
        Helper("share", "thunar", "thunar;", "%B \"%s\";");
    }
    void Helper(const char* where, const std::string& name, const std::string& binaries, const std::string& command,
                const std::string& category = "FileManager") {
        WriteText(dir.path() / where / ("xfce4/helpers/" + name + ".desktop"),
                  "[Desktop Entry]\nVersion=1.0\nType=X-XFCE-Helper\nName=" + name + "\nX-XFCE-Binaries=" + binaries +
                      "\nX-XFCE-Category=" + category + "\nX-XFCE-Commands=%B;\nX-XFCE-CommandsWithParameter=" + command +
                      "\n");
    }
    void UserChoice(const std::string& rc) { WriteText(dir / "home-config/xfce4/helpers.rc", rc); }
};

}  // namespace

TEST(XfceHelpers, TheUsersChoiceElseTheSystemsOpensTheFolderAsItsHelperSays) {
    XfceFolders xfce;
    const std::string folder = "/home/u/My Files/文档";
    const std::string uri = "file:///home/u/My%20Files/%E6%96%87%E6%A1%A3";
    EXPECT_EQ(FileUri(folder), uri);
    EXPECT_EQ(FileUri("/a%b/c#d?e/f;g\xff"), "file:///a%25b/c%23d%3Fe/f;g%FF");
    // No choice of the user's: the system's default.
    EXPECT_EQ(PreferredFileManagerCommand(xfce.places, folder), (std::vector<std::string>{xfce.dir / "bin/thunar", uri}));

    // The user's own helper, in the user's data folder, with options and a second binary found first.
    xfce.UserChoice("FileManager=myfm\n");
    xfce.Helper("home-data", "myfm", "nosuchfm;pcmanfm;thunar;", "%B --no-desktop --browser \"%s\";");
    EXPECT_EQ(PreferredFileManagerCommand(xfce.places, folder),
              (std::vector<std::string>{xfce.dir / "bin/pcmanfm", "--no-desktop", "--browser", uri}));

    struct Case {
        const char* what;
        std::string rc, binaries, command, category;
    };
    const std::vector<Case> nothing = {
        {"the helper's program is not installed", "FileManager=myfm\n", "nosuchfm;", "%B \"%s\";", "FileManager"},
        {"a command exo-open fills in otherwise", "FileManager=myfm\n", "pcmanfm;", "%B %f \"%s\";", "FileManager"},
        {"a command without the folder", "FileManager=myfm\n", "pcmanfm;", "%B;", "FileManager"},
        {"a command that starts with no program", "FileManager=myfm\n", "pcmanfm;", "sh -c \"%s\";", "FileManager"},
        {"an unclosed quote", "FileManager=myfm\n", "pcmanfm;", "%B \"%s;", "FileManager"},
        {"a helper of another kind", "FileManager=myfm\n", "pcmanfm;", "%B \"%s\";", "WebBrowser"},
        // A helper file that is there, reached by going up: not a name.
        {"a helper named with a path", "FileManager=../../../share/xfce4/helpers/thunar\n", "pcmanfm;", "%B \"%s\";", "FileManager"},
        {"words the shell would read otherwise", "FileManager=myfm\n", "pcmanfm;", "%B --title='My FM' \"%s\";", "FileManager"},
        {"a binary named by a relative path", "FileManager=myfm\n", "bin/pcmanfm;", "%B \"%s\";", "FileManager"},
        {"a helper that is not there", "FileManager=gone\n", "pcmanfm;", "%B \"%s\";", "FileManager"},
    };
    for (const Case& c : nothing) {
        xfce.UserChoice(c.rc);
        xfce.Helper("home-data", "myfm", c.binaries, c.command, c.category);
        EXPECT_TRUE(PreferredFileManagerCommand(xfce.places, folder).empty()) << c.what;
    }
    // A choice under a group of its own is not the file's choice: the system's stands.
    xfce.UserChoice("[Other]\nFileManager=myfm\n");
    EXPECT_EQ(PreferredFileManagerCommand(xfce.places, folder), (std::vector<std::string>{xfce.dir / "bin/thunar", uri}));
    // The last line of a choice made twice counts, as in XFCE's own reading.
    xfce.UserChoice("FileManager=nosuch\nFileManager=myfm\n");
    xfce.Helper("home-data", "myfm", "/nonexistent/fm;" + (xfce.dir / "bin/pcmanfm") + ";", "%B \"%s\";");
    EXPECT_EQ(PreferredFileManagerCommand(xfce.places, folder), (std::vector<std::string>{xfce.dir / "bin/pcmanfm", uri}))
        << "a binary named by its full path";
    // A helper exo-open would not take: no name, or no plain command.
    for (const char* drop : {"Name=myfm\n", "X-XFCE-Commands=%B;\n", "Type=X-XFCE-Helper\n"}) {
        xfce.Helper("home-data", "myfm", "pcmanfm;", "%B \"%s\";");
        std::string text = ReadText(xfce.dir / "home-data/xfce4/helpers/myfm.desktop");
        text.erase(text.find(drop), std::strlen(drop));
        WriteText(xfce.dir / "home-data/xfce4/helpers/myfm.desktop", text);
        EXPECT_TRUE(PreferredFileManagerCommand(xfce.places, folder).empty()) << "without " << drop;
    }
    // A pipe under the user's settings file's name is not read (and does not hang): the system's stands.
    std::filesystem::remove(xfce.dir / "home-config/xfce4/helpers.rc");
    ASSERT_EQ(mkfifo((xfce.dir / "home-config/xfce4/helpers.rc").c_str(), 0600), 0);
    EXPECT_EQ(PreferredFileManagerCommand(xfce.places, folder), (std::vector<std::string>{xfce.dir / "bin/thunar", uri}));
    // Neither file names one (XFCE's helpers not installed): exo-open is left to find it.
    std::filesystem::remove(xfce.dir / "etc/xfce4/helpers.rc");
    EXPECT_TRUE(PreferredFileManagerCommand(xfce.places, folder).empty());
}
