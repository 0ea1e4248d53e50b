#pragma once
// The launcher's command line: help, version, and the running launcher's
// window shown, hidden or toggled (for desktops where no hotkey can be grabbed).
#include <string>
#include <vector>

#include "requests/Request.h"

namespace varnholm {

struct CommandLine {
    // Ask: a request of the running launcher (--show, --hide, --toggle, --open CELL).
    // ListApplications: the installed applications as find as you type reads them (the
    // launcher reads them so, through its own program in a process of its own).
    // DrawIcons: the find list's application icons drawn for the launcher, in the same way.
    enum class Action { Run, Help, Version, Ask, PrintBindings, ListApplications, DrawIcons, Bad } action = Action::Run;
    std::string error;     // for Bad
    std::string argument;  // the compositor of PrintBindings
    Request request;       // for Ask; a plain start asks to be shown
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();
// The compositors whose configuration --print-bindings writes.
inline constexpr const char* kBindingFormats[] = {"sway", "i3", "hyprland"};

}  // namespace varnholm
