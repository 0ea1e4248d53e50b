// The launcher's command line.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/StartupRules.h"

using namespace varnholm;
using Action = CommandLine::Action;

TEST(CommandLine, EachOptionAndWhatTheRunningLauncherIsAsked) {
    struct Case { std::vector<std::string> args; Action action; const char* request; };
    const Case cases[] = {
        {{}, Action::Run, "show"},           {{"--help"}, Action::Help, "show"},
        {{"-h"}, Action::Help, "show"},       {{"--version"}, Action::Version, "show"},
        {{"--show"}, Action::Show, "show"},   {{"--hide"}, Action::Hide, "hide"},
        {{"--toggle"}, Action::Toggle, "toggle"}, {{"--toggle", "--toggle"}, Action::Toggle, "toggle"},
        {{"--frob"}, Action::Bad, "show"},    {{"--show", "--hide"}, Action::Bad, "show"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_STREQ(RequestFor(line.action), c.request);
        EXPECT_EQ(line.error.empty(), c.action != Action::Bad);
    }
    EXPECT_NE(HelpText().find("--toggle"), std::string::npos);
    EXPECT_EQ(VersionText(), "varnholm 1.6 (Ombrel Varnholm V1.6)\n");
}

TEST(CommandLine, AnInstalledCopyKeepsItsFilesPerUser) {
    for (const char* system : {"/usr/bin", "/usr/local/bin", "/bin"}) EXPECT_TRUE(IsSystemProgramFolder(system));
    for (const char* mine : {"/home/me/tools", "/usr/bin/sub", "/opt/varnholm"}) EXPECT_FALSE(IsSystemProgramFolder(mine));
}
