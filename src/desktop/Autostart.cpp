#include "desktop/Autostart.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace varnholm {
namespace {

// Quoting of an Exec argument by the desktop-entry rules: inside double
// quotes, " ` $ and \ take a backslash, and the value as a whole is a string
// whose backslashes are doubled again; % is doubled for the field codes.
std::string QuoteExecArgument(std::string_view arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '\\') out += "\\\\\\\\";
        else if (c == '"' || c == '`' || c == '$') (out += "\\\\") += c;
        else if (c == '%') out += "%%";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out + "\"";
}

}  // namespace

std::string AutostartEntryPath(std::string_view xdgConfigHome, std::string_view home) {
    return JoinPath(XdgBaseFolder(xdgConfigHome, home, ".config"), "autostart/Varnholm.desktop");
}

std::string AutostartEntryText(std::string_view executablePath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Ombrel Varnholm\n"
           "Comment=键盘式快速启动器\n"
           "Exec=" + QuoteExecArgument(executablePath) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n"
           "X-GNOME-Autostart-Delay=5\n";
}

bool QueryAutostartEntry(const std::string& entryPath) {
    struct stat st {};
    return stat(entryPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

IoResult CreateAutostartEntry(const std::string& entryPath, std::string_view executablePath) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(entryPath).parent_path(), ec);
    return WriteFileAtomically(entryPath, AutostartEntryText(executablePath));
}

}  // namespace varnholm
