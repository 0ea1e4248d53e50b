// The XDG autostart entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "BoardTestSupport.h"
#include "desktop/Autostart.h"
#include "platform/linux/DesktopPorts.h"

#include <filesystem>

using namespace varnholm;
using namespace varnholm::testing;

TEST(Autostart, EntryQuotesThePathAndIsFoundAfterCreation) {
    TempDir dir;
    const std::string entry = AutostartEntryPath((dir / "cfg"), "/home/u");
    EXPECT_EQ(entry, dir / "cfg/autostart/Varnholm.desktop");
    EXPECT_EQ(AutostartEntryPath("", "/home/u"), "/home/u/.config/autostart/Varnholm.desktop");
    EXPECT_FALSE(QueryAutostartEntry(entry));
    ASSERT_TRUE(CreateAutostartEntry(entry, "/opt/my apps/100%$x\"y\\z").ok);
    EXPECT_TRUE(QueryAutostartEntry(entry));
    const std::string text = ReadText(entry);
    EXPECT_NE(text.find("\nExec=\"/opt/my apps/100%%\\\\$x\\\\\"y\\\\\\\\z\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("X-GNOME-Autostart-Delay="), std::string::npos);
}

TEST(Autostart, AFailedRemovalSaysWhyInChinese) {
    TempDir dir;
    // Points the entry at the test's folder instead of the user's own. It is unset at the end so
    // that later tests in this process do not inherit it.
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    // Something that cannot be unlinked stands where the entry goes.
    std::filesystem::create_directories(dir / "cfg/autostart/Varnholm.desktop/inside");
    XdgAutostart autostart;
    const IoResult removed = autostart.Remove();
    EXPECT_FALSE(removed.ok);
    EXPECT_EQ(removed.error, "无法删除 " + (dir / "cfg/autostart/Varnholm.desktop") + "：这是一个文件夹");
    unsetenv("XDG_CONFIG_HOME");
}
