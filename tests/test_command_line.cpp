// The launcher's command line.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/StartupRules.h"
#include "board/CellName.h"

using namespace varnholm;
using Action = CommandLine::Action;

// Actions that ask nothing of a running launcher leave the request at its default, which prints as
// "--show". Repeating the same option is accepted, but two different ones, or two different cells
// for --open, make the line bad.
TEST(CommandLine, EachOptionAndWhatTheRunningLauncherIsAsked) {
    struct Case { std::vector<std::string> args; Action action; std::string request; };
    const Case cases[] = {
        {{}, Action::Run, "--show"},           {{"--help"}, Action::Help, "--show"},
        {{"-h"}, Action::Help, "--show"},       {{"--version"}, Action::Version, "--show"},
        {{"--show"}, Action::Ask, "--show"},   {{"--hide"}, Action::Ask, "--hide"},
        {{"--toggle"}, Action::Ask, "--toggle"}, {{"--toggle", "--toggle"}, Action::Ask, "--toggle"},
        {{"--frob"}, Action::Bad, "--show"},    {{"--show", "--hide"}, Action::Bad, "--show"},
        {{"--open", "F5"}, Action::Ask, "--open F5"}, {{"--open=3:q"}, Action::Ask, "--open 3:q"},
        {{"--open", "0:/"}, Action::Ask, "--open 0:/"}, {{"--open", "1000"}, Action::Ask, "--open 1000"},
        {{"--open", "F5", "--open", "F6"}, Action::Bad, "--show"},
        {{"--open"}, Action::Bad, "--show"},    {{"--open", "F13"}, Action::Bad, "--show"},
        {{"--open", "11:Q"}, Action::Bad, "--show"}, {{"--open", "3:Ä"}, Action::Bad, "--show"},
        {{"--open", "x y"}, Action::Bad, "--show"}, {{"--show=1"}, Action::Bad, "--show"},
        {{"--print-bindings", "sway"}, Action::PrintBindings, "--show"},
        {{"--print-bindings=hyprland"}, Action::PrintBindings, "--show"},
        {{"--print-bindings", "kwin"}, Action::Bad, "--show"},
        {{"--list-applications"}, Action::ListApplications, "--show"},
        {{"--list-applications=x"}, Action::Bad, "--show"},
        {{"--list-applications", "--toggle"}, Action::Bad, "--show"},
        {{"--draw-icons"}, Action::DrawIcons, "--show"},
        {{"--draw-icons", "--list-applications"}, Action::Bad, "--show"},
        {{"--open", "F1", "--toggle"}, Action::Bad, "--show"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        // Only the first argument labels a failure, so rows that begin alike need the table to
        // tell them apart.
        const std::string shown = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(line.action, c.action) << shown;
        // A bad line asks nothing, whatever came before the mistake.
        if (c.action != Action::Bad) {
            // The request is turned back into text. "--open=3:q" comes out as two words, and the
            // cell keeps the spelling it was given, with a small q.
            EXPECT_EQ(RequestArguments(line.request), c.request) << shown;
        }
        // The error text is filled exactly when the action is Bad.
        EXPECT_EQ(line.error.empty(), c.action != Action::Bad);
    }
    EXPECT_NE(HelpText().find("--toggle"), std::string::npos);
    EXPECT_EQ(VersionText(), "varnholm 1.6 (Ombrel Varnholm V1.6)\n");
}

// Function keys count from 1 and their positions from 0, so F12 is position 11. Page 10 may be
// written 0 or 10 and is stored as 10. A bare number is a hotkey id and leaves the page at 0;
// zero, negative numbers and one too large for a 32-bit int are refused.
TEST(CellName, FunctionKeysPagesAndKeysOrAHotkeyId) {
    // The last member is the normal spelling. It is null for a hotkey id, which names no button to
    // print.
    struct Case { const char* text; std::optional<CellName> cell; const char* shown; };
    const Case cases[] = {
        {"F1", CellName{{kFunctionRowGroup, 0}, 0, 0}, "F1"},
        {"f12", CellName{{kFunctionRowGroup, 11}, 0, 0}, "F12"},
        {"3:Q", CellName{{kGridGroup, 0}, 3, 0}, "3:Q"},
        {"3:q", CellName{{kGridGroup, 0}, 3, 0}, "3:Q"},
        {"0:/", CellName{{kGridGroup, 33}, 10, 0}, "0:/"},
        {"10:\\", CellName{{kGridGroup, 23}, 10, 0}, "0:\\"},
        {"1:'", CellName{{kGridGroup, 22}, 1, 0}, "1:'"},
        {"2000", CellName{{}, 0, 2000}, nullptr},
        {"F0", std::nullopt, nullptr}, {"F13", std::nullopt, nullptr}, {"11:Q", std::nullopt, nullptr},
        {"3:", std::nullopt, nullptr}, {"3:QQ", std::nullopt, nullptr}, {"0", std::nullopt, nullptr},
        {"-5", std::nullopt, nullptr}, {"", std::nullopt, nullptr}, {"99999999999", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<CellName> cell = ParseCellName(c.text);
        // Stops here if only one side has a value, because the lines below read both.
        ASSERT_EQ(cell.has_value(), c.cell.has_value()) << c.text;
        if (!cell) continue;
        EXPECT_TRUE(cell->button == c.cell->button) << c.text;
        EXPECT_EQ(cell->page, c.cell->page) << c.text;
        EXPECT_EQ(cell->hotkeyId, c.cell->hotkeyId) << c.text;
        if (c.shown) {
            // Printing gives one spelling for each cell: "f12" becomes "F12", "3:q" becomes "3:Q"
            // and page 10 is written as 0.
            EXPECT_EQ(CellNameText(cell->button, cell->page), c.shown);
        }
    }
}

// The folder must match exactly. A folder below /usr/bin does not count as a system folder, and
// neither does one under /opt.
TEST(CommandLine, AnInstalledCopyKeepsItsFilesPerUser) {
    for (const char* system : {"/usr/bin", "/usr/local/bin", "/bin"}) EXPECT_TRUE(IsSystemProgramFolder(system));
    for (const char* mine : {"/home/me/tools", "/usr/bin/sub", "/opt/varnholm"}) EXPECT_FALSE(IsSystemProgramFolder(mine));
}
