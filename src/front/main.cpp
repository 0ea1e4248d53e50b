// The program's entry, without Qt: help, the version and a mistake are
// answered here, and a request of a launcher already running on the same
// files (a desktop shortcut's --toggle, --open F5) is handed to it here. Only
// a start that is to show a window loads the window part, and the toolkit with it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "front/WindowPart.h"
#include "platform/linux/GioApplications.h"
#include "platform/linux/Environment.h"
#include "platform/linux/InstanceChannel.h"
#include "platform/linux/ProgramFolders.h"

namespace {

void Say(FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

}  // namespace

int main(int argc, char** argv) {
    using namespace varnholm;
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help: Say(stdout, HelpText()); return 0;
        case CommandLine::Action::Version: Say(stdout, VersionText()); return 0;
        case CommandLine::Action::Bad: Say(stderr, "varnholm: " + line.error + "\n" + HelpText()); return 64;
        case CommandLine::Action::PrintBindings:
        case CommandLine::Action::DrawIcons: return RunWindowPart(argc, argv);
        case CommandLine::Action::ListApplications:
            Say(stdout, ApplicationLines(GioApplications().InstalledApplications()));
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case CommandLine::Action::Run:
        case CommandLine::Action::Ask: break;
    }
    // The desktop's leave to take the keyboard travels with the request.
    Request request = line.request;
    request.activationToken = Passable(EnvironmentValue("XDG_ACTIVATION_TOKEN"));
    request.startupId = Passable(EnvironmentValue("DESKTOP_STARTUP_ID"));
    const std::string dataFolder = ChooseProgramFolders().data;
    const InstanceAnswer answer = AskIfRunning(dataFolder, request);
    if (const auto code = FinishAnswered(answer, request, line.action == CommandLine::Action::Run, dataFolder))
        return *code;
    // No launcher runs (or the lock cannot be taken, which the window part tells in a box).
    return RunWindowPart(argc, argv);
}
