/*
 * Reads the command line into one action with its request or argument, and supplies the help and
 * version texts. Nothing is printed or run here: a mistake comes back as a Bad action carrying the
 * message, and no arguments at all give the default CommandLine.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "board/Board.h"
#include "common/BuildSettings.h"

namespace varnholm {

namespace {
CommandLine Bad(std::string why) { return {CommandLine::Action::Bad, std::move(why), {}, {}}; }
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        // Only arguments starting with two dashes are split, at the first equals sign:
        // "--open=3:Q" becomes "--open" and "3:Q".
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const bool takesValue = RequestOptionTakesValue(arg) || arg == "--print-bindings";
        // The value may also be the next argument, which is then used up whatever it looks like:
        // "--open --hide" looks for a cell called "--hide" and fails as no such cell.
        if (takesValue && value.empty()) {
            if (i + 1 >= args.size()) return Bad(arg + " needs a value");
            value = args[++i];
        } else if (!takesValue && !value.empty()) {
            // Quotes the argument as typed, because `arg` has lost its value by now: "--hide=now"
            // is reported whole.
            return Bad("unknown option: " + args[i]);
        }
        CommandLine::Action action;
        // Filled only for options that ask something of the launcher. It stays empty when the
        // value makes no request, which is reported further down.
        std::optional<Request> request;
        if (arg == "--help" || arg == "-h") action = CommandLine::Action::Help;
        else if (arg == "--version") action = CommandLine::Action::Version;
        else if (arg == "--print-bindings") action = CommandLine::Action::PrintBindings;
        else if (arg == "--list-applications") action = CommandLine::Action::ListApplications;
        else if (arg == "--draw-icons") action = CommandLine::Action::DrawIcons;
        else if (IsRequestOption(arg)) action = CommandLine::Action::Ask, request = RequestOfOption(arg, value);
        else return Bad("unknown option: " + arg);
        // Repeating an option is allowed, contradicting it is not: "--hide --hide" passes, while
        // "--hide --show" fails because both are Ask but their requests differ. An empty request
        // is let through here, so that the next check can name the bad cell.
        if (line.action != CommandLine::Action::Run && (line.action != action || (request && *request != line.request)))
            return Bad("one option at a time");
        if (action == CommandLine::Action::Ask && !request)
            return Bad("no such cell: " + value + " (F1..F12, PAGE:KEY as 3:Q, or a hotkey id)");
        // This check has to stay ahead of BindingLines, which would write i3 lines for any name it
        // does not know.
        if (action == CommandLine::Action::PrintBindings &&
            std::find(std::begin(kBindingFormats), std::end(kBindingFormats), value) == std::end(kBindingFormats))
            return Bad("--print-bindings knows sway, i3 and hyprland, not " + value);
        line.action = action;
        if (request) line.request = *request;
        else line.argument = value;
    }
    return line;
}

// Written by hand, apart from the parser: an option or binding format added to ParseCommandLine
// has to be added here as well. The doubled backslashes print as single ones.
std::string HelpText() {
    return "用法 / usage: varnholm [--show | --hide | --toggle | --open CELL | --print-bindings WM | --list-applications |\n"
           "                        --draw-icons | --help | --version]\n"
           "\n"
           "Ombrel Varnholm：键盘式快速启动器。\n"
           "A keyboard-shaped quick launcher: twelve function-key cells and ten pages of 34 letter-key cells.\n"
           "\n"
           "  (no option)  start the launcher, or call up the one already running on the same files\n"
           "  --show       show the running launcher's window (starting it when none runs)\n"
           "  --hide       put the running launcher's window away\n"
           "  --toggle     show or hide it (starting it when none runs): bind this to a desktop\n"
           "               shortcut where the call-up hotkey cannot be grabbed (Wayland sessions)\n"
           "  --open CELL  open a cell of the running launcher as its hotkey would: F5, 3:Q (page 3's Q;\n"
           "               0:Q is page 10) or the cell's hotkey id; exit 2 when the cell is empty\n"
           "  --print-bindings sway|i3|hyprland\n"
           "               print the compositor's config lines that bind the call-up and every cell\n"
           "               hotkey to the commands above\n"
           "  --list-applications\n"
           "               print the installed applications as find as you type reads them, a line\n"
           "               each: name, name in the session's language, .desktop file, program, icon,\n"
           "               tab-separated (a tab, line break or backslash within one as \\t, \\n, \\\\)\n"
           "  --draw-icons read an icon size, the icon theme and icon names from the standard input and\n"
           "               write the icons drawn at that size to the standard output (the launcher\n"
           "               draws its find list's icons so, in a process of its own)\n"
           "  --help       this text\n"
           "  --version    the version\n"
           "\n"
           "The settings live beside the executable (shortcuts.xml, timeExecutes.xml), or in\n"
           "$XDG_CONFIG_HOME/Varnholm when that folder cannot be written or is a system folder.\n";
}

// VARNHOLM_VERSION must be a string literal, as it is joined to its neighbours at compile time.
std::string VersionText() { return "varnholm " VARNHOLM_VERSION " (" + std::string(kProgramTitle) + ")\n"; }

}  // namespace varnholm
