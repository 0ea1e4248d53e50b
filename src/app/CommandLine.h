#pragma once
// The launcher's command line: help, version, and the running launcher's
// window shown, hidden or toggled (for desktops where no hotkey can be grabbed).
#include <string>
#include <vector>

namespace varnholm {

struct CommandLine {
    enum class Action { Run, Help, Version, Show, Hide, Toggle, Open, PrintBindings, Bad } action = Action::Run;
    std::string error;     // for Bad
    std::string argument;  // the cell of Open ("F5", "3:Q", a hotkey id), the compositor of PrintBindings
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();
// What a second start asks of the running launcher: "show", "hide", "toggle", "open F5".
std::string RequestFor(const CommandLine& line);
// The compositors whose configuration --print-bindings writes.
inline constexpr const char* kBindingFormats[] = {"sway", "i3", "hyprland"};

}  // namespace varnholm
