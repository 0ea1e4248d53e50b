// The XDG autostart entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "BoardTestSupport.h"
#include "desktop/Autostart.h"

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
