#pragma once
// The launcher's command line: help, version, and the running launcher's
// window shown, hidden or toggled (for desktops where no hotkey can be grabbed).
#include <string>
#include <vector>

namespace varnholm {

struct CommandLine {
    enum class Action { Run, Help, Version, Show, Hide, Toggle, Bad } action = Action::Run;
    std::string error;  // for Bad
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();
// What a second start asks of the running launcher: "show", "hide", "toggle".
const char* RequestFor(CommandLine::Action action);

}  // namespace varnholm
