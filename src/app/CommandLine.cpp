#include "app/CommandLine.h"

#include "board/Board.h"
#include "common/BuildSettings.h"

namespace varnholm {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (const std::string& arg : args) {
        CommandLine::Action action;
        if (arg == "--help" || arg == "-h") action = CommandLine::Action::Help;
        else if (arg == "--version") action = CommandLine::Action::Version;
        else if (arg == "--show") action = CommandLine::Action::Show;
        else if (arg == "--hide") action = CommandLine::Action::Hide;
        else if (arg == "--toggle") action = CommandLine::Action::Toggle;
        else return {CommandLine::Action::Bad, "unknown option: " + arg};
        if (line.action != CommandLine::Action::Run && line.action != action)
            return {CommandLine::Action::Bad, "one option at a time"};
        line.action = action;
    }
    return line;
}

std::string HelpText() {
    return "用法 / usage: varnholm [--show | --hide | --toggle | --help | --version]\n"
           "\n"
           "Ombrel Varnholm：键盘式快速启动器。\n"
           "A keyboard-shaped quick launcher: twelve function-key cells and ten pages of 34 letter-key cells.\n"
           "\n"
           "  (no option)  start the launcher, or call up the one already running on the same files\n"
           "  --show       show the running launcher's window (starting it when none runs)\n"
           "  --hide       put the running launcher's window away\n"
           "  --toggle     show or hide it (starting it when none runs): bind this to a desktop\n"
           "               shortcut where the call-up hotkey cannot be grabbed (Wayland sessions)\n"
           "  --help       this text\n"
           "  --version    the version\n"
           "\n"
           "The settings live beside the executable (shortcuts.xml, timeExecutes.xml), or in\n"
           "$XDG_CONFIG_HOME/Varnholm when that folder cannot be written or is a system folder.\n";
}

std::string VersionText() { return "varnholm " VARNHOLM_VERSION " (" + std::string(kProgramTitle) + ")\n"; }

const char* RequestFor(CommandLine::Action action) {
    switch (action) {
        case CommandLine::Action::Hide: return "hide";
        case CommandLine::Action::Toggle: return "toggle";
        default: return "show";
    }
}

}  // namespace varnholm
