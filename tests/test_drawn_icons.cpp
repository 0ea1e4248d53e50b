/*
 * Runs icon drawing from both ends. Draw starts a program, hands it a request as text and gets
 * back one record per name, each a width, a height and then the pixels. The first tests use the
 * real launcher and scripts that fail in different ways. The later ones need no child process:
 * they check the request's text form and feed hand-written records to Read. Find goes back to the
 * open file when it is called, so an icon can be lost after Read has succeeded.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "IconTestSupport.h"
#include "platform/linux/DrawnIcons.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

void WriteScript(const std::string& path, const std::string& body) {
    WriteText(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

// An icon without pixels fails here; the loop alone would pass it, having nothing to compare.
bool AllPixels(const DrawnIcon& icon, std::uint32_t argb) {
    if (icon.pixels.empty()) return false;
    for (std::uint32_t p : icon.pixels)
        if (p != argb) return false;
    return true;
}

}  // namespace

TEST(DrawnIcons, TheProgramDrawsThemeIconsAndFilesAndSaysWhichItLacks) {
#ifndef VARNHOLM_PROGRAM
    GTEST_SKIP() << "built without the launcher";
#else
    IconThemeFolder theme;
    // A folder of its own, so that the emptiness check further down sees only what Draw left
    // there.
    std::filesystem::create_directories(theme.dir / "data");
    const std::string blue = theme.dir / "blue.xpm", missing = theme.dir / "missing.xpm";
    const auto icons = DrawnIcons::Draw(VARNHOLM_PROGRAM, theme.Request({"red-square", blue, "no-such-icon", missing}),
                                        theme.dir / "data");
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->size(), 4u);

    const std::optional<DrawnIcon> red = icons->Find("red-square");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->width, 20u);
    EXPECT_EQ(red->height, 20u);
    EXPECT_TRUE(AllPixels(*red, 0xFFFF0000));
    const std::optional<DrawnIcon> file = icons->Find(blue);
    ASSERT_TRUE(file);
    // Opaque blue next to the opaque red above: swapped colour channels would fail both checks.
    EXPECT_TRUE(AllPixels(*file, 0xFF0000FF));
    EXPECT_EQ(file->width, 16u);  // a 16-pixel picture asked for at 20 is not blown up
    // Known to be missing, which is not the same as never asked for.
    for (const std::string& lacking : {std::string("no-such-icon"), missing}) {
        const std::optional<DrawnIcon> none = icons->Find(lacking);
        ASSERT_TRUE(none) << lacking;
        EXPECT_EQ(none->width, 0u);
        EXPECT_TRUE(none->pixels.empty());
    }
    EXPECT_FALSE(icons->Find("never-asked"));
    // The pixels' file is nobody else's: nothing is left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(theme.dir / "data"));
    EXPECT_EQ(icons->side(), 20);
#endif
}

TEST(DrawnIcons, NothingWhenTheProgramCannotDrawThem) {
    IconThemeFolder theme;
    WriteScript(theme.dir / "garbage", "cat >/dev/null; echo hello\n");
    // Octal 020 is 16, so the header promises 16 by 16 pixels, 1024 bytes, and only three follow.
    WriteScript(theme.dir / "short", "cat >/dev/null; printf '\\020\\0\\0\\0\\020\\0\\0\\0abc'\n");
    // With exec, sleep takes over the shell's process, so ending the child ends the sleep too.
    WriteScript(theme.dir / "hangs", "exec sleep 30\n");  // reads nothing, ends never
    // More names than the socket holds: a child that never reads them must not hold the sender.
    std::vector<std::string> many(40000, "");
    // The names alone come to 668,890 characters.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = "icon-number-" + std::to_string(i);
    struct Case { std::string program; int timeoutMs; std::vector<std::string> names; };
    const std::vector<Case> cases = {
        {"/nonexistent/varnholm", 20000, {"red-square"}}, {"/bin/false", 20000, {"red-square"}},
        {theme.dir / "garbage", 20000, {"red-square"}},   {theme.dir / "short", 20000, {"red-square"}},
        {theme.dir / "hangs", 300, {"red-square"}},       {theme.dir / "hangs", 300, many},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(DrawnIcons::Draw(c.program, theme.Request(c.names), theme.dir.path().string(), nullptr, c.timeoutMs))
            << c.program << " " << c.names.size();
        // Five seconds is far below the 20 s limit of the first four cases, so those must fail on
        // what the program did, not by running out of time.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.program << " " << c.names.size();
    }
    // The program ending: a hung drawing is given up at once, not after its 20 s.
    std::atomic<bool> stop{false};
    // Draw blocks its caller, so the flag has to be raised from another thread.
    std::thread ending([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(DrawnIcons::Draw(theme.dir / "hangs", theme.Request({"red-square"}), theme.dir.path().string(), &stop));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // The thread writes to stop and must be joined before either goes out of scope. The checks
    // above are EXPECT, not ASSERT, so a failure still gets here.
    ending.join();
    // A folder where no file can be made.
    EXPECT_FALSE(DrawnIcons::Draw(theme.dir / "garbage", theme.Request({"red-square"}), theme.dir / "no-such-folder"));
}

TEST(DrawnIcons, TheRequestReadsBackAndLeavesOutWhatALineCannotHold) {
    const IconDrawingRequest request{24, "Adwaita", "hicolor", {"/usr/share/icons", "/home/u/.icons"},
                                     {"/usr/share/pixmaps"}, {"utilities-terminal", "/opt/a b/图标.png"}};
    EXPECT_EQ(ParseIconDrawingText(IconDrawingText(request)), request);

    IconDrawingRequest awkward = request;
    awkward.names = {"a\tb", "two\nlines", "kept"};
    awkward.searchPaths = {"/with\ttab", "/plain"};
    const std::optional<IconDrawingRequest> read = ParseIconDrawingText(IconDrawingText(awkward));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->names, std::vector<std::string>{"kept"});
    EXPECT_EQ(read->searchPaths, std::vector<std::string>{"/plain"});

    // Too few lines, a side of 0, one that is no number, one too large, and a last name without
    // its newline, as a text cut off inside a name would have.
    for (const char* bad : {"", "20\n", "0\nA\n\n\n\n", "abc\nA\n\n\n\n", "2000\nA\n\n\n\n", "20\nA\n\n\n\nname"})
        EXPECT_FALSE(ParseIconDrawingText(bad)) << bad;
}

TEST(DrawnIcons, AFileCutShortUnderneathGivesNothingRatherThanOtherPixels) {
    TempDir dir;
    const std::vector<std::uint32_t> red(4, 0xFFFF0000), green(9, 0xFF00FF00);
    std::string written;
    AppendDrawnIcon(written, 2, 2, red.data());
    // A name without an icon still gets a record, the 8-byte header with both sides zero, because
    // records are matched to names by position.
    AppendDrawnIcon(written, 0, 0, nullptr);
    AppendDrawnIcon(written, 3, 3, green.data());
    WriteText(dir / "icons", written);
    const auto open = [&] { return ::open((dir / "icons").c_str(), O_RDWR | O_CLOEXEC); };

    const auto icons = DrawnIcons::Read(open(), {"red", "none", "green"});
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->Find("green")->pixels, green);
    EXPECT_EQ(icons->Find("red")->pixels, red);
    // Records that do not match the names asked for are not taken.
    EXPECT_FALSE(DrawnIcons::Read(open(), {"red", "none"}));
    // Two names leave the green record over; four run out of records.
    EXPECT_FALSE(DrawnIcons::Read(open(), {"red", "none", "green", "more"}));
    // A side no list icon has, whatever follows it.
    const std::uint32_t hugeSides[2] = {100000, 1};
    // 100000 by 1 pixels take 400000 bytes, and exactly that many follow, so the length fits and
    // only the limit on a side can refuse it.
    WriteText(dir / "huge", std::string(reinterpret_cast<const char*>(hugeSides), sizeof hugeSides) + std::string(400000, '\0'));
    EXPECT_FALSE(DrawnIcons::Read(::open((dir / "huge").c_str(), O_RDONLY | O_CLOEXEC), {"huge"}));

    // Cut short while the launcher holds it: the lost icon is not found, the others still are.
    ASSERT_EQ(truncate((dir / "icons").c_str(), 8 + 16 + 8 + 8 + 4), 0);
    // The 44 bytes left hold red (24), the empty record (8), green's header (8) and one of its
    // nine pixels. Green was found before the cut, so an earlier success must not be relied on.
    EXPECT_FALSE(icons->Find("green"));
    EXPECT_EQ(icons->Find("red")->pixels, red);
}
